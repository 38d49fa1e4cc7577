/*
 * Runs the export screen: loadView builds the widget tree from the generated form and wires the
 * buttons and the menu, and viewDidLoad then fills the background, the chart picture and the menu
 * rows. The screen is the menu's data source and delegate, and each selected row runs one action:
 * save, share, home, one of two store links, or feedback. Save and share first take a snapshot
 * with the controls hidden. Save hands the picture to the shared photo album and shows its report
 * later on the main thread. Every alert goes over the topmost screen of this screen's window, or
 * of the key window.
 */
#include "export/CaptureViewController.h"

#include "export/TableViewCellOption.h"
#include "export/model/ExportTexts.h"
#include "platform/ActivityViewController.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/FocusRing.h"
#include "platform/GraphicsContext.h"
#include "platform/ImageView.h"
#include "platform/KeyboardWalk.h"
#include "platform/Settings.h"
#include "platform/View.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "ui_CaptureViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace {

// Uses the view's size, so the text need not end in a null character.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A successful save shows no title; every failure is titled "Alert". All outcomes get a single
// "Ok" button.
std::unique_ptr<ui::AlertController> saveAlert(const capture::SaveResult& result)
{
    QString title = QStringLiteral("Alert");
    QString message;
    switch (result.outcome) {
    case capture::SaveOutcome::Saved:
        title.clear();
        message = QStringLiteral("Image saved successfully");
        break;
    case capture::SaveOutcome::AccessRefused:
        // The answer holds until the application quits.
        message = QStringLiteral("The image could not be saved: access to the Pictures folder was refused. "
                                 "You will be asked again the next time the application starts.");
        break;
    case capture::SaveOutcome::LibraryUnwritable:
        message = QStringLiteral("The image could not be saved: the Pictures folder cannot be written to.");
        break;
    case capture::SaveOutcome::WriteFailed:
        // With reason "disk full" the message ends "could not be written (disk full)."; an empty
        // reason gives the sentence without brackets.
        message = result.reason.empty()
            ? QStringLiteral("The image could not be saved: the picture could not be written.")
            : QStringLiteral("The image could not be saved: the picture could not be written (%1).")
                  .arg(QString::fromStdString(result.reason));
        break;
    }
    auto alert = ui::AlertController::alertControllerWithTitle(title, message);
    alert->addAction(ui::AlertAction::actionWithTitle(QStringLiteral("Ok"), ui::AlertActionStyle::Default));
    return alert;
}

}  // namespace

// The app id comes from the store identifier setting, and the menu starts with the default option
// titles. imageC and imageName stay empty until the chart screen sets them.
CaptureViewController::CaptureViewController()
    : m_ui(std::make_unique<Ui::CaptureViewController>()),
      m_appid(capture::appidFromSetting(ui::Settings::shared().storeIdentifier)),
      m_optionArr(capture::defaultOptionTitles())
{}

CaptureViewController::~CaptureViewController() = default;

// The outlets exist only after setupUi runs here, which is why the outlet getters check
// isViewLoaded.
void CaptureViewController::loadView()
{
    auto* v = new QWidget;
    m_ui->setupUi(v);

    m_ui->backGroundImage->setContentMode(ui::ContentMode::ScaleToFillKeepingRatio);
    // The pictures are round badges of their own that show over any background.
    m_ui->backButton->setImage(ui::Image::imageNamed("back"), ui::ControlStateNormal);
    m_ui->backButton->addTarget(this, &CaptureViewController::tapOnBack, ui::ControlEventTouchUpInside);
    m_ui->optionButton->setImage(ui::Image::imageNamed("option"), ui::ControlStateNormal);
    m_ui->optionButton->addTarget(this, &CaptureViewController::ClickOnOption, ui::ControlEventTouchUpInside);
    for (ui::Button* b : {m_ui->backButton, m_ui->optionButton}) b->setCursor(Qt::PointingHandCursor);

    // The export menu: a dark, see-through panel of rows with white text.
    ui::TableView* menu = m_ui->tableView;
    menu->setObjectName(QStringLiteral("tableView"));
    menu->setStyleSheet(QStringLiteral("ui--TableView#tableView { background-color: rgba(28, 28, 30, 215); "
                                       "border: none; border-radius: 12px; }"
                                       "QWidget#tableContent { background: transparent; }"));
    // With the viewport not filling its own background, the panel's translucent colour from the
    // style sheet shows through behind the rows.
    menu->viewport()->setAutoFillBackground(false);
    // The cell class is registered before the menu is given its nib under the same identifier, so
    // that dequeueing can build cells.
    TableViewCellOption::registerNib();
    menu->registerNib(ui::Nib::nibWithNibName(TableViewCellOption::kReuseIdentifier),
                      TableViewCellOption::kReuseIdentifier);
    menu->setDataSource(this);
    menu->setDelegate(this);
    // Escape in the open menu closes it, as the menu control does.
    ui::onEscape(menu, [this] {
        if (!m_ui->tableView->isHidden()) ClickOnOption();
    });
    setView(v);
}

ui::ImageView* CaptureViewController::captureImage() const
{
    return isViewLoaded() ? m_ui->captureImage : nullptr;
}

ui::ImageView* CaptureViewController::backGroundImage() const
{
    return isViewLoaded() ? m_ui->backGroundImage : nullptr;
}

ui::Button* CaptureViewController::backButton() const
{
    return isViewLoaded() ? m_ui->backButton : nullptr;
}

ui::Button* CaptureViewController::optionButton() const
{
    return isViewLoaded() ? m_ui->optionButton : nullptr;
}

ui::TableView* CaptureViewController::tableView() const
{
    return isViewLoaded() ? m_ui->tableView : nullptr;
}

void CaptureViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // When no background outlet exists, the background step is skipped.
    if (ui::ImageView* background = m_ui->backGroundImage) {
        // A picture of that name when there is one, otherwise the colour the text names.
        if (const ui::Image picture = ui::Image::imageNamed(m_imageName)) {
            background->setImage(picture);
        } else {
            background->setImage(ui::Image());
            ui::setBackgroundColor(background, ui::Color::initWithHexString(m_imageName, 1.0));
        }
    }
    // Fit rather than fill, so the whole chart stays visible.
    m_ui->captureImage->setContentMode(ui::ContentMode::ScaleToFitKeepingRatio);
    m_ui->captureImage->setImage(m_imageC);
    // Reloads so the rows match whatever m_optionArr holds at this point.
    m_ui->tableView->reloadData();
}

void CaptureViewController::viewWillAppear(bool /*animated*/)
{
    // Asks the device for the orientation preferredOrientation returns, each time the screen is
    // about to show.
    ui::Device::currentDevice().setValue(preferredOrientation(), "orientation");
}

void CaptureViewController::ClickOnOption(QObject* /*sender*/)
{
    ui::TableView* menu = m_ui->tableView;
    if (menu->isHidden()) {
        menu->setVisible(true);
        // Opened with the keyboard: the menu takes it, on its first row.
        if (m_ui->optionButton->hasFocus()) ui::keyboardInto(menu);
        return;
    }
    // Runs before the menu hides, with the menu and the option button, so that the keyboard focus
    // is not left inside a hidden widget.
    ui::handKeyboardBack({menu}, m_ui->optionButton);
    menu->setVisible(false);
}

void CaptureViewController::tapOnBack(QObject* /*sender*/)
{
    // Without a navigation controller, Back does nothing.
    if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::int64_t CaptureViewController::numberOfRowsInSection(ui::TableView*, std::int64_t)
{
    // Every section reports the full option count; the section argument is ignored.
    return static_cast<std::int64_t>(m_optionArr.size());
}

ui::TableViewCell* CaptureViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                                ui::IndexPath indexPath)
{
    // The cast relies on the identifier having been registered with TableViewCellOption in
    // loadView. No cell gives no row.
    auto* cell = static_cast<TableViewCellOption*>(
        tableView->dequeueReusableCellWithIdentifier(TableViewCellOption::kReuseIdentifier));
    if (!cell) return nullptr;
    QLabel* label = cell->textLabel();
    // The white text colour is set on every configuration, so a reused cell never keeps another
    // palette.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ui::Color::whiteColor().toQColor());
    label->setPalette(pal);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end of m_optionArr shows empty text rather than reading out of range.
    label->setText(row < m_optionArr.size() ? QString::fromStdString(m_optionArr[row]) : QString());
    cell->setAccessibleName(label->text());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// The row number alone picks the action, so m_optionArr's titles must stay in this order. Rows
// past 5 do nothing.
void CaptureViewController::didSelectRowAtIndexPath(ui::TableView*, ui::IndexPath indexPath)
{
    const ui::Settings& settings = ui::Settings::shared();
    switch (indexPath.row) {
    case 0:
        save();
        break;
    case 1:
        sharelink();
        break;
    case 2:
        home();
        break;
    case 3:
        // Both store links are built from the store host setting; rate-us adds m_appid, more-apps
        // the maker's name part and number.
        openStoreLink(capture::rateUsLink(settings.storeHost, m_appid));
        break;
    case 4:
        openStoreLink(capture::moreAppLink(settings.storeHost, settings.makerArtistNamePart,
                                           settings.makerArtistNumber));
        break;
    case 5:
        feedback();
        break;
    default:
        break;
    }
}

// Records each control's visibility, hides all three, renders, then restores each to its recorded
// state rather than simply showing it.
ui::Image CaptureViewController::takeScreenSnapshot()
{
    QWidget* root = view();
    // The controls are not part of the picture; each comes back as it was.
    const bool backShown = !m_ui->backButton->isHidden();
    const bool optionShown = !m_ui->optionButton->isHidden();
    const bool menuShown = !m_ui->tableView->isHidden();
    // Hiding the controls would send the keyboard elsewhere: it comes back to where it was.
    const QPointer<QWidget> focus = ui::keyboardFocusIn(root);
    const Qt::FocusReason reason = ui::FocusRing::reasonToRestore(focus);
    m_ui->backButton->hide();
    m_ui->optionButton->hide();
    m_ui->tableView->hide();
    const ui::Image picture =
        ui::renderViewInContext(root, QSizeF(root->size()), ui::Screen::mainScreen().scale(), true);
    m_ui->backButton->setVisible(backShown);
    m_ui->optionButton->setVisible(optionShown);
    m_ui->tableView->setVisible(menuShown);
    // The QPointer is null if the focused widget was destroyed meanwhile, and a widget that is no
    // longer visible is not refocused.
    if (focus && focus->isVisible()) focus->setFocus(reason);
    return picture;
}

void CaptureViewController::save()
{
    const ui::Image picture = takeScreenSnapshot();
    // No picture: nothing is saved, no alert is shown and the counter stays unchanged.
    if (!picture) return;
    // Counted before the hand-off and uncounted only when the report arrives, so savesInFlight
    // covers the whole wait.
    ++m_savesInFlight;
    // The report may come from the photo library's queue, after the user has left this screen:
    // it is heard on the main thread, by this screen if it is still there, and shown over the
    // screen on top of the window then.
    struct Report {
        QPointer<CaptureViewController> screen;
        QPointer<ui::Window> window;
    };
    // QPointer members become null when the screen or window is destroyed, so the callback never
    // touches a deleted object.
    auto report = std::make_shared<const Report>(Report{this, windowOfView()});
    capture::CustomPhotoAlbum::sharedInstance()->saveWithImage(
        std::make_shared<ui::PhotoImage>(picture.qimage()), [report](const capture::SaveResult& result) {
            // Queued onto the application object, so the lambda runs later in the main thread's
            // event loop, whatever thread reports.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [report, result] {
                    if (CaptureViewController* screen = report->screen.data()) --screen->m_savesInFlight;
                    if (ui::Window* window = report->window.data())
                        window->presentOverVisibleViewController(saveAlert(result));
                },
                Qt::QueuedConnection);
        });
}

ui::Window* CaptureViewController::windowOfView()
{
    // The view's top-level window when it is a ui::Window, otherwise the application's key window.
    if (auto* window = qobject_cast<ui::Window*>(view()->window())) return window;
    return ui::Application::sharedApplication().keyWindow();
}

void CaptureViewController::home()
{
    ui::Storyboard* board = storyboard();
    ui::NavigationController* nav = navigationController();
    // Without a storyboard or a navigation controller, nothing is pushed.
    if (!board || !nav) return;
    nav->pushViewController(board->instantiateViewControllerWithIdentifier("FirstViewController"), true);
}

void CaptureViewController::openStoreLink(const std::string& link)
{
    // Strict parsing; a link that fails to parse or has no host is dropped silently.
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return;
    ui::Application::sharedApplication().openURL(url, {}, {});
}

// Shares the snapshot with the share text. Below 768 points of screen width the sheet is presented
// directly, and wider it goes in a navigation controller as a popover, 768 by 600, anchored at
// point (100, 100) of this view.
void CaptureViewController::sharelink()
{
    const ui::Image picture = takeScreenSnapshot();
    if (!picture) return;
    auto activity = ui::ActivityViewController::initWithActivityItems({qs(capture::kShareText), picture}, {});
    if (ui::Screen::mainScreen().bounds().width() < 768) {
        presentViewController(std::move(activity), true);
        return;
    }
    // The raw pointer is taken before ownership moves into the navigation controller, so the size
    // can still be set afterwards.
    ui::ActivityViewController* sheet = activity.get();
    auto nav = ui::NavigationController::initWithRootViewController(std::move(activity));
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    sheet->setPreferredContentSize(QSizeF(768, 600));
    if (ui::PopoverPresentationController* popover = nav->popoverPresentationController()) {
        popover->setSourceView(view());
        popover->setSourceRect(QRectF(100, 100, 0, 0));
    }
    presentViewController(std::move(nav), true);
}

void CaptureViewController::feedback()
{
    // The composer is built even when mail cannot be sent; it is then simply destroyed.
    auto composer = configuredMailComposeViewController();
    if (ui::MailComposeViewController::canSendMail()) {
        presentViewController(std::move(composer), true);
    } else {
        showSendMailErrorAlert();
    }
}

std::unique_ptr<ui::MailComposeViewController> CaptureViewController::configuredMailComposeViewController()
{
    auto composer = std::make_unique<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    composer->setToRecipients({QString::fromStdString(ui::Settings::shared().supportMailAddress)});
    composer->setSubject(qs(capture::kMailSubject));
    composer->setMessageBody(qs(capture::kMailBody), false);
    return composer;
}

void CaptureViewController::showSendMailErrorAlert(const std::optional<QString>& why)
{
    // A given reason replaces the standard failure message; the title and button text stay the
    // same.
    auto alert = ui::AlertController::alertControllerWithTitle(
        qs(capture::kMailFailureTitle), why.value_or(qs(capture::kMailFailureMessage)));
    alert->addAction(
        ui::AlertAction::actionWithTitle(qs(capture::kMailFailureButton), ui::AlertActionStyle::Cancel));
    showAlert(std::move(alert));
}

void CaptureViewController::didFinishWithResult(ui::MailComposeViewController* controller,
                                                ui::MailComposeResult result,
                                                const std::optional<QString>& error)
{
    // Only a failure leaves the composer open; every other result dismisses it.
    if (result == ui::MailComposeResult::Failed) {
        // The mail did not go: the composer stays with what was typed, and says why.
        showSendMailErrorAlert(error.value_or(QStringLiteral("The mail program could not be started.")));
        return;
    }
    controller->dismissViewControllerAnimated(true);
}

void CaptureViewController::showAlert(std::unique_ptr<ui::AlertController> alert)
{
    // With no window, the alert is dropped.
    if (ui::Window* window = windowOfView()) window->presentOverVisibleViewController(std::move(alert));
}
