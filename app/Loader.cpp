/*
 * Both calls take the screen whose view gets the busy overlay. A null screen skips the overlay but
 * still switches the application-wide network activity flag. That flag is a plain on or off, so
 * with nested shows the first hide clears it.
 */
#include "app/Loader.h"

#include "platform/Application.h"
#include "platform/ViewController.h"
#include "platform/progress/ProgressOverlay.h"

void Loader::showWithMessage(const QString& /*message*/, ui::ViewController* delegate)
{
    if (delegate) progress::ProgressOverlay::showHUDAddedTo(delegate->view(), true);
    ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
}

void Loader::hideWithDelegate(ui::ViewController* delegate)
{
    if (delegate) progress::ProgressOverlay::hideHUDForView(delegate->view(), true);
    ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
}
