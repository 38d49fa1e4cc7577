#pragma once
#include "chart/model/ChartState.h"
#include "platform/CollectionView.h"
#include "platform/Image.h"
#include "platform/ImagePickerController.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ui {
class TreeFrameViewController;
}
namespace ui {
class Button;
class LayoutConstraint;
}  // namespace ui
class ChartContentView;

// The chart screen. Its view load builds the family's chart once; the chart then stays as it
// is, and the screen offers the background picker, the photo picker for every box and
// "Preview", which renders the chart into one picture for the export screen.
class TreeFrameViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public ui::ImagePickerControllerDelegate {
    Q_OBJECT
public:
    TreeFrameViewController();
    ~TreeFrameViewController() override;

    // The four values the family form hands over before pushing the screen.
    const std::vector<std::string>& kinvorraArr() const { return m_state.kinvorraArr; }
    void setKinvorraArr(std::vector<std::string> value) { m_state.kinvorraArr = std::move(value); }
    const std::vector<std::vector<std::string>>& fatherSibling() const { return m_state.fatherSibling; }
    void setFatherSibling(std::vector<std::vector<std::string>> value)
    {
        m_state.fatherSibling = std::move(value);
    }
    std::int64_t sibling() const { return m_state.sibling; }
    void setSibling(std::int64_t value) { m_state.sibling = value; }
    std::int64_t child() const { return m_state.child; }
    void setChild(std::int64_t value) { m_state.child = value; }

    // The screen's stored state apart from its outlets, and what the chart build wrote into the
    // scene (the chart content itself included).
    const chart::ChartState& state() const { return m_state; }
    const chart::ChartScene& scene() const { return m_scene; }

    // Background, photo and options state.
    const std::string& selectimageName() const { return m_state.selectimageName; }
    std::int64_t selectIndex() const { return m_state.selectIndex; }
    ui::ImageView* paperImageView() const { return m_paperImageView.data(); }
    const ui::Image& chosenImage() const { return m_chosenImage; }
    std::int64_t buttontag() const { return m_state.buttontag; }
    ui::ImagePickerController* picker() const { return m_picker.get(); }

    // Outlets (nullptr until the view is loaded).
    ui::CollectionView* collectionView() const;
    ui::TableView* Hidetable() const;
    ui::ScrollView* ScrollView() const;
    ChartContentView* scrollSubview() const;
    ui::Button* captureviewBtn() const;
    ui::LayoutConstraint* hidetableCenterX() const { return m_hidetableCenterX; }
    ui::LayoutConstraint* hidetableCenterY() const { return m_hidetableCenterY; }
    ui::LayoutConstraint* scrollviewHeight() const { return m_scrollviewHeight; }
    ui::LayoutConstraint* scrollviewwidth() const { return m_scrollviewwidth; }
    ui::LayoutConstraint* scrollviewLeading() const { return m_scrollviewLeading; }
    ui::LayoutConstraint* scrollviewTraling() const { return m_scrollviewTraling; }
    ui::LayoutConstraint* scrollviewBottom() const { return m_scrollviewBottom; }

    // Lifecycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() {}
    bool shouldAutorotate() const override { return true; }
    void didReceiveMemoryWarning() override { ui::ViewController::didReceiveMemoryWarning(); }

    // Navigation and the options toggle.
    void goBack();
    void didTapBack(QObject* sender);
    void didTapOption(QObject* sender);
    void didTapCapture(QObject* sender);
    void gallery() {}

    // A tap on a photo button of the chart: asks where the photo comes from.
    void buttonPressed(chart::ElementId sender);

    // Options menu.
    std::int64_t numberOfRowsInSection(ui::TableView* tableView, std::int64_t section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, ui::IndexPath indexPath) override;

    // Background picker.
    std::int64_t numberOfItemsInSection(ui::CollectionView* collectionView, std::int64_t section) override;
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                   ui::IndexPath indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView* collectionView, ui::IndexPath indexPath) override;

    // Photo picker.
    void didFinishPickingMediaWithInfo(ui::ImagePickerController* picker,
                                       const ui::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController* picker) override;

protected:
    void loadView() override;

private:
    void buildChart();
    void applyChartToScene();
    void preview();
    void showPicker(chart::ElementId sender, ui::ImagePickerControllerSourceType source);
    void presentAlert(const QString& title, const QString& message, const QString& action);
    ui::Color backgroundColorFor(const std::string& choice) const;
    // Shows the bundle picture of that name on the paper (none when there is no such picture).
    void setPaperImage(const std::string& name);

    chart::ChartState m_state;
    chart::ChartScene m_scene;
    std::unique_ptr<Ui::TreeFrameViewController> m_ui;
    QPointer<ui::ImageView> m_paperImageView;
    ui::Image m_chosenImage;
    std::unique_ptr<ui::ImagePickerController> m_picker;
    // The photo button whose photo is being picked. Its tag (buttontag) is kept too, but tags
    // repeat in large families, so the photo goes to the button itself.
    chart::ElementId m_pickingButton = chart::kNoElement;
    // Where the chart was scrolled when the screen went out of sight; put back when it shows.
    std::optional<QPointF> m_keptOffset;

    ui::LayoutConstraint* m_hidetableCenterX = nullptr;
    ui::LayoutConstraint* m_hidetableCenterY = nullptr;
    ui::LayoutConstraint* m_scrollviewHeight = nullptr;
    ui::LayoutConstraint* m_scrollviewwidth = nullptr;
    ui::LayoutConstraint* m_scrollviewLeading = nullptr;
    ui::LayoutConstraint* m_scrollviewTraling = nullptr;
    ui::LayoutConstraint* m_scrollviewBottom = nullptr;
};
