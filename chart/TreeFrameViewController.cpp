#include "chart/TreeFrameViewController.h"

#include "chart/ChartContentView.h"
#include "chart/CollectionviewCell.h"
#include "chart/Custom.h"
#include "chart/model/ChartBuilder.h"
#include "chart/render/ChartPainter.h"
#include "export/CaptureViewController.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/KeyboardWalk.h"
#include "platform/LayoutConstraint.h"
#include "platform/Storyboard.h"
#include "platform/View.h"
#include "ui_TreeFrameViewController.h"

#include <utility>

namespace {

QRectF toQRectF(const chart::Rect& r)
{
    return QRectF(r.x, r.y, r.width, r.height);
}

// The panels over the chart: the options menu and the background picker.
const ui::Color kMenuColor = ui::Color::initWithRed(0.11, 0.12, 0.14, 0.96);
const ui::Color kPickerColor = ui::Color::initWithRed(0.11, 0.12, 0.14, 0.96);

}  // namespace

TreeFrameViewController::TreeFrameViewController()
    : m_ui(std::make_unique<Ui::TreeFrameViewController>()),
      m_paperImageView(new ui::ImageView),
      m_picker(std::make_unique<ui::ImagePickerController>())
{}

TreeFrameViewController::~TreeFrameViewController()
{
    // The content view paints this screen's canvas: it lets go of it before the canvas goes.
    if (isViewLoaded()) m_ui->scrollSubview->setCanvas(nullptr);
    if (m_paperImageView && !m_paperImageView->parent()) delete m_paperImageView.data();
}

ui::CollectionView* TreeFrameViewController::collectionView() const
{
    return isViewLoaded() ? m_ui->collectionView : nullptr;
}

ui::TableView* TreeFrameViewController::Hidetable() const
{
    return isViewLoaded() ? m_ui->Hidetable : nullptr;
}

ui::ScrollView* TreeFrameViewController::ScrollView() const
{
    return isViewLoaded() ? m_ui->ScrollView : nullptr;
}

ChartContentView* TreeFrameViewController::scrollSubview() const
{
    return isViewLoaded() ? m_ui->scrollSubview : nullptr;
}

ui::Button* TreeFrameViewController::captureviewBtn() const
{
    return isViewLoaded() ? m_ui->optionBtn : nullptr;
}

// ---- the scene --------------------------------------------------------------------------

void TreeFrameViewController::loadView()
{
    auto* v = new QWidget;
    m_ui->setupUi(v);
    using ui::LayoutAttribute;
    const auto pin = [](QWidget* w, LayoutAttribute a, double c) {
        return ui::LayoutConstraint::constraintWithItem(w, a, c);
    };

    // The chart fills the screen; its content view is as large as the chart.
    m_scrollviewLeading = pin(m_ui->ScrollView, LayoutAttribute::Leading, 0);
    m_scrollviewTraling = pin(m_ui->ScrollView, LayoutAttribute::Trailing, 0);
    m_scrollviewBottom = pin(m_ui->ScrollView, LayoutAttribute::Bottom, 0);
    pin(m_ui->ScrollView, LayoutAttribute::Top, 0);
    m_scrollviewwidth = pin(m_ui->scrollSubview, LayoutAttribute::Width, m_ui->scrollSubview->width());
    m_scrollviewHeight = pin(m_ui->scrollSubview, LayoutAttribute::Height, m_ui->scrollSubview->height());

    // The back and options controls float over the chart's top corners.
    for (ui::Button* b : {m_ui->backBtn, m_ui->optionBtn}) {
        pin(b, LayoutAttribute::Top, b->y());
        pin(b, LayoutAttribute::Width, b->width());
        pin(b, LayoutAttribute::Height, b->height());
    }
    pin(m_ui->backBtn, LayoutAttribute::Leading, m_ui->backBtn->x());
    pin(m_ui->optionBtn, LayoutAttribute::Trailing, v->width() - m_ui->optionBtn->geometry().right() - 1);
    m_ui->backBtn->setImage(ui::Image::imageNamed("back"), ui::ControlStateNormal);
    m_ui->optionBtn->setImage(ui::Image::imageNamed("option"), ui::ControlStateNormal);
    m_ui->backBtn->addTarget(this, &TreeFrameViewController::didTapBack, ui::ControlEventTouchUpInside);
    m_ui->optionBtn->addTarget(this, &TreeFrameViewController::didTapOption, ui::ControlEventTouchUpInside);
    // The keyboard reaches the two controls first, then the chart's photo boxes, where the
    // arrow keys move from box to box and scroll the chart along.
    m_ui->ScrollView->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(m_ui->backBtn, m_ui->optionBtn);
    QWidget::setTabOrder(m_ui->optionBtn, m_ui->scrollSubview);

    // The options menu: a dark panel under the options control, one 44-point row per command.
    const QRect menu = m_ui->Hidetable->geometry();
    const QSize root = v->size();
    m_hidetableCenterX =
        pin(m_ui->Hidetable, LayoutAttribute::CenterX, menu.center().x() + 0.5 - root.width() / 2.0);
    // The vertical outlet holds the menu's top: placed from the screen's centre, the menu would
    // slide up over the options control on a screen shorter than the phone's.
    m_hidetableCenterY = pin(m_ui->Hidetable, LayoutAttribute::Top, menu.top());
    pin(m_ui->Hidetable, LayoutAttribute::Width, menu.width());
    pin(m_ui->Hidetable, LayoutAttribute::Height, menu.height());
    m_ui->Hidetable->setBackgroundColor(kMenuColor);
    m_ui->Hidetable->setRowHeight(44);
    ui::Nib::registerNib("custom", [] { return new custom; });
    m_ui->Hidetable->registerNib(ui::Nib::nibWithNibName("custom"), "cell2");

    // The background picker: a strip of thumbnails or colour swatches along the bottom.
    ui::CollectionView* picker = m_ui->collectionView;
    pin(picker, LayoutAttribute::Leading, 0);
    pin(picker, LayoutAttribute::Trailing, 0);
    pin(picker, LayoutAttribute::Bottom, 0);
    pin(picker, LayoutAttribute::Height, picker->height());
    picker->setBackgroundColor(kPickerColor);
    picker->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    picker->setItemSize(QSizeF(72, 72));
    picker->setMinimumLineSpacing(10);
    picker->setMinimumInteritemSpacing(10);
    picker->setSectionInset(QMarginsF(12, 12, 12, picker->height() - 12 - 72));
    ui::Nib::registerNib("collectionviewCell", [] { return new collectionviewCell; });
    picker->registerNib(ui::Nib::nibWithNibName("collectionviewCell"), "collectioncell");
    picker->setDataSource(this);
    picker->setDelegate(this);
    // Escape in the open menu or picker closes both, as the options control does.
    for (QWidget* panel : {static_cast<QWidget*>(m_ui->Hidetable), static_cast<QWidget*>(picker)}) {
        ui::onEscape(panel, [this] {
            if (!Hidetable()->isHidden()) didTapOption(nullptr);
        });
    }

    setView(v);
}

void TreeFrameViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    collectionView()->setHidden(true);
    ScrollView()->setDelegate(this);
    m_picker->setDelegate(this);
    Hidetable()->setDataSource(this);
    Hidetable()->setDelegate(this);
    Hidetable()->setHidden(true);

    ui::Button* back = ui::Button::buttonWithType(0);
    back->setImage(ui::Image::imageNamed("back"), ui::ControlStateNormal);
    back->addTarget(this, &TreeFrameViewController::goBack, ui::ControlEventTouchUpInside);
    back->setAccessibleName(QStringLiteral("Back"));
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::initWithCustomView(back));
    ui::Button* option = ui::Button::buttonWithType(0);
    option->setImage(ui::Image::imageNamed("option"), ui::ControlStateNormal);
    option->addTarget(this, &TreeFrameViewController::didTapCapture, ui::ControlEventTouchUpInside);
    option->setAccessibleName(QStringLiteral("Options"));
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::initWithCustomView(option));
    if (ui::NavigationController* nav = navigationController())
        nav->navigationBar()->setBarTintColor(ui::Color::whiteColor());

    buildChart();
}

void TreeFrameViewController::buildChart()
{
    // The build sees the scene as it is now: the root view's size and the content view's frame.
    const QRectF content = ui::frame(m_ui->scrollSubview);
    const QRectF scroll = ui::frame(m_ui->ScrollView);
    m_scene = chart::ChartScene{};
    m_scene.rootViewSize = {static_cast<double>(view()->width()), static_cast<double>(view()->height())};
    m_scene.scrollViewFrame = {scroll.x(), scroll.y(), scroll.width(), scroll.height()};
    m_scene.scrollSubview =
        chart::ChartScene::makeContentView({content.x(), content.y(), content.width(), content.height()});
    m_scene.pictureNamed = [](const std::string& name) { return !ui::Image::imageNamed(name).isNull(); };
    chart::ChartBuilder(m_state, m_scene).build();
    applyChartToScene();
}

void TreeFrameViewController::applyChartToScene()
{
    ui::ScrollView* scroll = m_ui->ScrollView;
    ChartContentView* content = m_ui->scrollSubview;

    // The fitted frames. The scene's constraints place the scroll view again on the next
    // layout pass (it fills the screen) and keep the content view at the content's origin;
    // what stays is the content view's size and its bounds origin at the chart's corner.
    ui::setFrame(scroll, toQRectF(m_scene.scrollViewFrame));
    scroll->setBackgroundColor(ui::Color::clearColor());
    ui::setFrame(content, toQRectF(m_scene.scrollSubview.frame));
    content->setCanvas(&m_scene.scrollSubview);
    content->setPhotoButtonAction([this](chart::ElementId button) { buttonPressed(button); });
    m_scrollviewHeight->setConstant(m_scene.scrollviewHeight);
    m_scrollviewwidth->setConstant(m_scene.scrollviewwidth);

    // The background choice behind the chart.
    const chart::ImageViewModel& paper = m_state.paperImageView;
    if (!paper.image.name.empty()) {
        ui::ImageView* old = m_paperImageView.data();
        m_paperImageView = ui::ImageView::initWithImage(ui::Image::imageNamed(paper.image.name));
        delete old;
    } else {
        setPaperImage("");
        ui::setBackgroundColor(view(), backgroundColorFor(m_state.selectimageName));
    }
    // The paper stays put behind the view while the chart scrolls over it, so the picture
    // shows at every scroll position, whatever the size of the chart, and at the scale it has
    // on the export screen. The fitted frame the build computes for it (the screen's or the
    // fitted scroll view's size, from the top-left corner) would leave the content beyond it
    // uncovered and stretch the picture over a large chart.
    m_paperImageView->setContentMode(ui::ContentMode::ScaleToFillKeepingRatio);
    scroll->setBackgroundView(m_paperImageView);
}

void TreeFrameViewController::setPaperImage(const std::string& name)
{
    const ui::Image picture = ui::Image::imageNamed(name);
    m_paperImageView->setImage(picture);
    m_state.paperImageView.image = chart::ImageModel{picture.isNull() ? std::string() : name};
}

ui::Color TreeFrameViewController::backgroundColorFor(const std::string& choice) const
{
    return ui::Color::initWithHexString(choice, 1.0);
}

// ---- lifecycle and navigation -------------------------------------------------------------

void TreeFrameViewController::viewWillAppear(bool /*animated*/)
{
    ui::Device::currentDevice().setValue(1, "orientation");
    setPaperImage(m_state.selectimageName);
    collectionView()->reloadData();
}

void TreeFrameViewController::viewDidAppear(bool /*animated*/)
{
    // Back shows the chart as it was left: the landscape export screen turns the window while
    // this view is still laid out in it, and a wider view clamps the offset. By now the view
    // has its portrait size again.
    if (m_keptOffset) ScrollView()->setContentOffset(*std::exchange(m_keptOffset, std::nullopt));
}

void TreeFrameViewController::viewWillDisappear(bool /*animated*/)
{
    if (isViewLoaded()) m_keptOffset = ScrollView()->contentOffset();
}

void TreeFrameViewController::viewDidDisappear(bool /*animated*/)
{
    m_state.resetWorkingFields();
}

void TreeFrameViewController::goBack()
{
    if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void TreeFrameViewController::didTapBack(QObject* /*sender*/)
{
    goBack();
}

void TreeFrameViewController::didTapOption(QObject* /*sender*/)
{
    ui::TableView* menu = Hidetable();
    if (menu->isHidden()) {
        menu->setHidden(false);
        // Opened with the keyboard: the menu takes it, on its first row.
        if (captureviewBtn()->hasFocus()) ui::keyboardInto(menu);
        return;
    }
    ui::handKeyboardBack({menu, collectionView()}, captureviewBtn());
    menu->setHidden(true);
    if (!collectionView()->isHidden()) collectionView()->setHidden(true);
}

void TreeFrameViewController::didTapCapture(QObject* sender)
{
    didTapOption(sender);
}

// ---- options menu ---------------------------------------------------------------------------

std::int64_t TreeFrameViewController::numberOfRowsInSection(ui::TableView*, std::int64_t)
{
    return static_cast<std::int64_t>(m_state.OptionArr.size());
}

ui::TableViewCell* TreeFrameViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                                  ui::IndexPath indexPath)
{
    auto* cell = dynamic_cast<custom*>(tableView->dequeueReusableCellWithIdentifier("cell2"));
    if (!cell) return nullptr;
    QLabel* label = cell->textLabel();
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    const auto row = static_cast<std::size_t>(indexPath.row);
    label->setText(row < m_state.OptionArr.size() ? QString::fromStdString(m_state.OptionArr[row])
                                                  : QString());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void TreeFrameViewController::didSelectRowAtIndexPath(ui::TableView*, ui::IndexPath indexPath)
{
    switch (indexPath.row) {
    case 0:
    case 1:
        if (collectionView()->isHidden()) collectionView()->setHidden(false);
        m_state.selectIndex = indexPath.row;
        collectionView()->reloadData();
        break;
    case 2:
        preview();
        break;
    default:
        break;
    }
}

void TreeFrameViewController::preview()
{
    auto capture =
        storyboard() ? storyboard()->instantiate<CaptureViewController>("CaptureViewController") : nullptr;
    ui::ScrollView* scroll = ScrollView();
    const QSizeF size = scroll->contentSize();

    // The whole content, from its top-left corner, without the background picture: the chart
    // picture is transparent wherever nothing of the chart is drawn. It is drawn from the chart
    // itself rather than from what the scroll view shows, so the view need not be stretched
    // over the whole content for it; the offset still goes to the origin and back. A chart too
    // large for one pixel per point is drawn at the largest scale that fits.
    const QPointF offset = scroll->contentOffset();
    scroll->setContentOffset(QPointF(0, 0));
    scroll->setContentMode(ui::ContentMode::ScaleToFill);
    setPaperImage("");
    const ChartContentView* content = scrollSubview();
    const ui::Image picture(content->canvas()
                                ? chart::renderChartPicture(*content->canvas(), size, content->photoLookup())
                                : QImage());
    scroll->setContentOffset(offset);

    if (capture) {
        capture->setImageC(picture);
        capture->setImageName(m_state.selectimageName);
        if (ui::NavigationController* nav = navigationController())
            nav->pushViewController(std::move(capture), true);
    }
    setPaperImage(m_state.selectimageName);
}

// ---- background picker ----------------------------------------------------------------------

std::int64_t TreeFrameViewController::numberOfItemsInSection(ui::CollectionView*, std::int64_t)
{
    return static_cast<std::int64_t>(m_state.selectIndex == 0 ? m_state.backgroundArrayT.size()
                                                              : m_state.colorArray.size());
}

ui::CollectionViewCell* TreeFrameViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                        ui::IndexPath indexPath)
{
    auto* cell = dynamic_cast<collectionviewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier("collectioncell", indexPath));
    if (!cell) return nullptr;
    const auto item = static_cast<std::size_t>(indexPath.row);
    if (m_state.selectIndex == 0) {
        const std::string name = item < m_state.backgroundArrayT.size() ? m_state.backgroundArrayT[item] : "";
        cell->imageCell()->setImage(ui::Image::imageNamed(name));
        ui::setBackgroundColor(cell->imageCell(), ui::Color::clearColor());
        cell->imageBackground()->setImage(ui::Image());
        cell->setAccessibleName(QStringLiteral("Background picture %1").arg(item + 1));
    } else {
        const std::string colour = item < m_state.colorArray.size() ? m_state.colorArray[item] : "";
        cell->imageCell()->setImage(ui::Image());
        ui::setBackgroundColor(cell->imageCell(), backgroundColorFor(colour));
        cell->imageBackground()->setImage(ui::Image());
        cell->setAccessibleName(QStringLiteral("Background colour %1").arg(QString::fromStdString(colour)));
    }
    return cell;
}

void TreeFrameViewController::didSelectItemAtIndexPath(ui::CollectionView*, ui::IndexPath indexPath)
{
    const auto item = static_cast<std::size_t>(indexPath.row);
    if (m_state.selectIndex == 0) {
        if (item >= m_state.backgroundArray.size()) return;
        m_state.selectimageName = m_state.backgroundArray[item];
        setPaperImage(m_state.selectimageName);
        ui::setBackgroundColor(view(), ui::Color::whiteColor());
    } else {
        if (item >= m_state.colorArray.size()) return;
        m_state.selectimageName = m_state.colorArray[item];
        setPaperImage("");
        ui::setBackgroundColor(view(), backgroundColorFor(m_state.selectimageName));
    }
}

// ---- photo picker ---------------------------------------------------------------------------

void TreeFrameViewController::buttonPressed(chart::ElementId sender)
{
    auto alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("Choose Media Type"),
                                                               QStringLiteral("Import Picture"),
                                                               ui::AlertControllerStyle::Alert);
    QPointer<TreeFrameViewController> self(this);
    alert->addAction(ui::AlertAction::actionWithTitle(
        QStringLiteral("Gallery"), ui::AlertActionStyle::Default, [self, sender](const ui::AlertAction&) {
            if (self) self->showPicker(sender, ui::ImagePickerControllerSourceType::PhotoLibrary);
        }));
    alert->addAction(ui::AlertAction::actionWithTitle(
        QStringLiteral("Camera"), ui::AlertActionStyle::Default, [self, sender](const ui::AlertAction&) {
            if (self) self->showPicker(sender, ui::ImagePickerControllerSourceType::Camera);
        }));
    alert->addAction(ui::AlertAction::actionWithTitle(QStringLiteral("Cancel"), ui::AlertActionStyle::Cancel,
                                                      [](const ui::AlertAction&) {}));
    presentViewController(std::move(alert), true);
}

void TreeFrameViewController::showPicker(chart::ElementId sender, ui::ImagePickerControllerSourceType source)
{
    using Source = ui::ImagePickerControllerSourceType;
    if (source == Source::Camera) ui::Device::currentDevice().setValue(1, "orientation");
    const chart::Canvas* canvas = scrollSubview()->canvas();
    m_state.buttontag = canvas && sender < canvas->elements().size() ? canvas->element(sender).tag : 0;
    m_pickingButton = sender;
    m_picker->setAllowsEditing(true);
    if (source == Source::Camera && !ui::ImagePickerController::isSourceTypeAvailable(Source::Camera)) {
        presentAlert(QStringLiteral("Alert"), QStringLiteral("No camera was found on this computer."),
                     QStringLiteral("OK"));
        return;
    }
    m_picker->setSourceType(source);
    m_picker->setMediaTypes(ui::ImagePickerController::availableMediaTypesForSourceType(source));
    m_picker->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    m_picker->setPreferredContentSize(QSizeF(100, 100));
    presentViewController(m_picker.get(), true);
}

void TreeFrameViewController::didFinishPickingMediaWithInfo(ui::ImagePickerController* /*picker*/,
                                                            const ui::ImagePickerInfo& info)
{
    if (!info.editedImage.isNull()) {
        m_chosenImage = info.editedImage;
        // The photo goes to the button that was tapped, found as itself rather than by its tag.
        ChartContentView* content = scrollSubview();
        const chart::Canvas* canvas = content->canvas();
        if (canvas && m_pickingButton < canvas->elements().size() &&
            canvas->element(m_pickingButton).kind == chart::ElementKind::PhotoButton) {
            content->setPhoto(m_pickingButton, QImage());
            content->setPhoto(m_pickingButton, m_chosenImage.qimage());
        }
        dismissViewControllerAnimated(true);
        return;
    }
    // A movie, or a file that is no picture: the picker goes, then the user is told why.
    QPointer<TreeFrameViewController> self(this);
    dismissViewControllerAnimated(true, [self] {
        if (self)
            self->presentAlert(QStringLiteral("Alert"), QStringLiteral("Choose photos Only"),
                               QStringLiteral("Ok"));
    });
}

void TreeFrameViewController::imagePickerControllerDidCancel(ui::ImagePickerController* /*picker*/)
{
    dismissViewControllerAnimated(true);
}

void TreeFrameViewController::presentAlert(const QString& title, const QString& message,
                                           const QString& action)
{
    auto alert =
        ui::AlertController::alertControllerWithTitle(title, message, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle(action, ui::AlertActionStyle::Default));
    presentViewController(std::move(alert), true);
}
