#pragma once
#include "entry/FatherSiblingDelegate.h"
#include "entry/model/FamilyForm.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <memory>

namespace Ui {
class FirstViewController;
}

// The family form: the first screen of the stack. It shows the family slot list as one
// table, one row per slot, and turns every edit into an edit of its model followed by a
// reload of the table. The model holds the family; this screen forwards to it.
class FirstViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::TextFieldDelegate,
                            public FatherSiblingDelegate {
    Q_OBJECT
public:
    FirstViewController();
    ~FirstViewController() override;

    // --- Outlets and views ---------------------------------------------------------------
    ui::TableView* tableView() const;
    // Two views made when the view loads that stay hidden.
    ui::TableView* subviewTable() const { return m_subviewTable.data(); }
    QWidget* subview() const { return m_subview.data(); }

    // --- The family (held by the model) ---------------------------------------------------
    std::int64_t sibling() const { return m_form.sibling(); }
    std::int64_t child() const { return m_form.child(); }
    bool validaForm() const { return m_form.validaForm(); }
    const entry::FatherSiblingList& finalArraySibling() const { return m_form.finalArraySibling(); }
    const std::vector<std::string>& kinvorraVal() const { return m_form.kinvorraVal(); }

    // --- Lifecycle ------------------------------------------------------------------------
    void viewDidLoad() override;
    // Portrait, each time the form is about to be shown.
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    void didReceiveMemoryWarning() override;

    // --- Table ----------------------------------------------------------------------------
    std::int64_t numberOfRowsInSection(ui::TableView* table, std::int64_t section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, ui::IndexPath indexPath) override;
    // Rows react only through their fields and buttons.
    void didSelectRowAtIndexPath(ui::TableView*, ui::IndexPath) override {}

    // --- Row actions ----------------------------------------------------------------------
    void addSiblingCell();
    void addChildCell();
    void AddMarriedCellWithSender(QObject* sender);
    void removeCellWithSender(QObject* sender);

    // --- Rules and hand-over ----------------------------------------------------------------
    // Runs the rules and shows the alert of the first one that fails.
    void validation();
    // The button row's action: when the rules hold, a new chart screen gets copies of the
    // family and is pushed.
    void FormValidation();
    // The father's-siblings row's action: opens the father's-siblings form over this one.
    void fathersibling(QObject* sender);
    void finishpassingWithArray(const entry::FatherSiblingList& list) override;

    // --- Text fields ----------------------------------------------------------------------
    // Every change is stored in the field's slot as it happens.
    bool shouldChangeCharactersInRange(ui::TextField* field, ui::Range range,
                                       const QString& replacement) override;
    // The name is capitalised in the field and in its slot.
    void textFieldDidEndEditing(ui::TextField* field) override;
    bool textFieldShouldReturn(ui::TextField* field) override;

protected:
    void loadView() override;

private:
    void attachAction(ui::Button* button, entry::ButtonAction action);

    std::unique_ptr<Ui::FirstViewController> m_ui;
    QPointer<ui::TableView> m_subviewTable;
    QPointer<QWidget> m_subview;
    entry::FamilyForm m_form;
};
