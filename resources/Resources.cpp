#include "resources/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function at global scope, so this cannot live in a namespace.
static void initResourcesOnce()
{
    Q_INIT_RESOURCE(resources);
}

void initApplicationResources()
{
    static const bool done = [] {
        initResourcesOnce();
        return true;
    }();
    (void)done;
}
