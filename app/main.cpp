#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "resources/Resources.h"

int main(int argc, char** argv)
{
    initApplicationResources();
    return ui::ApplicationMain(
        argc, argv, [] { return std::make_unique<AppDelegate>(); }, makeMainStoryboard);
}
