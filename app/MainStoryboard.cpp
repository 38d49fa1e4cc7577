/*
 * Registers one factory per screen identifier, so the storyboard makes a new screen on each
 * request by that identifier. The initial scene is a navigation controller whose root is a freshly
 * made family form. Application resources are initialised before any scene can be built.
 */
#include "app/MainStoryboard.h"

#include "app/ViewController.h"
#include "chart/TreeFrameViewController.h"
#include "entry/FatherSiblingViewController.h"
#include "entry/FirstViewController.h"
#include "export/CaptureViewController.h"
#include "resources/Resources.h"

std::unique_ptr<ui::Storyboard> makeMainStoryboard()
{
    initApplicationResources();
    auto storyboard = std::make_unique<ui::Storyboard>("Main");
    storyboard->registerScene("FirstViewController", [] { return std::make_unique<FirstViewController>(); });
    storyboard->registerScene("FatherSiblingViewController",
                              [] { return std::make_unique<FatherSiblingViewController>(); });
    storyboard->registerScene("TreeFrameViewController",
                              [] { return std::make_unique<TreeFrameViewController>(); });
    storyboard->registerScene("CaptureViewController",
                              [] { return std::make_unique<CaptureViewController>(); });
    storyboard->registerScene("ViewController", [] { return std::make_unique<ViewController>(); });
    // The initial-scene factory keeps only this raw pointer to the board, so it may be called only
    // while the returned storyboard is alive.
    ui::Storyboard* board = storyboard.get();
    storyboard->setInitialScene([board] {
        return ui::NavigationController::initWithRootViewController(
            board->instantiateViewControllerWithIdentifier("FirstViewController"));
    });
    return storyboard;
}
