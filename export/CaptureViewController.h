#pragma once
#include "export/model/CustomPhotoAlbum.h"
#include "platform/AlertController.h"
#include "platform/Image.h"
#include "platform/MailComposeViewController.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ui {
class CaptureViewController;
}
namespace ui {
class Button;
class ImageView;
class Window;
}  // namespace ui

// The export screen: the chart picture over the chosen background, in landscape, with the
// export menu (save into the album, share, a new family, the store pages, feedback).
class CaptureViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::MailComposeViewControllerDelegate {
    Q_OBJECT
public:
    CaptureViewController();
    ~CaptureViewController() override;

    // Set by the chart screen's "Preview" before the screen is pushed.
    const ui::Image& imageC() const { return m_imageC; }
    void setImageC(ui::Image image) { m_imageC = std::move(image); }
    const std::string& imageName() const { return m_imageName; }
    void setImageName(std::string name) { m_imageName = std::move(name); }
    std::int64_t appid() const { return m_appid; }
    void setAppid(std::int64_t appid) { m_appid = appid; }
    const std::vector<std::string>& OptionArr() const { return m_optionArr; }
    void setOptionArr(std::vector<std::string> options) { m_optionArr = std::move(options); }

    // Outlets; nullptr until the view is loaded.
    ui::ImageView* captureImage() const;
    ui::ImageView* backGroundImage() const;
    ui::Button* backButton() const;
    ui::Button* optionButton() const;
    ui::TableView* tableView() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool) override {}
    void viewWillDisappear(bool) override {}
    void viewDidDisappear(bool) override {}
    void didReceiveMemoryWarning() override { ui::ViewController::didReceiveMemoryWarning(); }
    bool shouldAutorotate() const override { return false; }
    std::int64_t preferredOrientation() const override { return 4; }
    void beginRequestWithExtensionContext(QObject*) {}

    // Shows the export menu when it is hidden, hides it otherwise.
    void ClickOnOption(QObject* sender = nullptr);
    // Back to the chart.
    void tapOnBack(QObject* sender = nullptr);

    std::int64_t numberOfRowsInSection(ui::TableView* tableView, std::int64_t section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, ui::IndexPath indexPath) override;

    // The screen as it shows now, without the back button and the export menu, at the
    // screen's scale; no picture when none could be made.
    ui::Image takeScreenSnapshot();

    void sharelink();
    std::unique_ptr<ui::MailComposeViewController> configuredMailComposeViewController();
    // "Could Not Send Email", with `why` the mail did not go, or the standard message.
    void showSendMailErrorAlert(const std::optional<QString>& why = std::nullopt);
    void didFinishWithResult(ui::MailComposeViewController* controller, ui::MailComposeResult result,
                             const std::optional<QString>& error) override;

    // Saves that were handed to the album and have not reported back yet.
    int savesInFlight() const { return m_savesInFlight; }

protected:
    void loadView() override;

private:
    void save();
    void home();
    void openStoreLink(const std::string& link);
    void feedback();
    // Over the screen on top of this screen's window; alerts come one at a time, and one that
    // arrives while another is up waits for it.
    void showAlert(std::unique_ptr<ui::AlertController> alert);
    ui::Window* windowOfView();

    std::unique_ptr<Ui::CaptureViewController> m_ui;
    ui::Image m_imageC;
    std::string m_imageName;
    std::int64_t m_appid = 0;
    std::vector<std::string> m_optionArr;
    int m_savesInFlight = 0;
};
