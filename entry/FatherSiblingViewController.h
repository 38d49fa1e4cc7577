#pragma once
#include "entry/FatherSiblingDelegate.h"
#include "entry/model/FatherSiblingForm.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <memory>

namespace Ui {
class FatherSiblingViewController;
}

// The father's-siblings form, shown over the family form: one table section per open
// record (up to four of the father's brothers and sisters), one row per entry of the
// record. Done hands the records back when the rules hold, Cancel hands back what the form
// was given; both close the form. The model holds the records; this screen forwards to it.
class FatherSiblingViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate {
    Q_OBJECT
public:
    FatherSiblingViewController();
    ~FatherSiblingViewController() override;

    // --- Outlets and state ----------------------------------------------------------------
    ui::TableView* SiblingTable() const;
    ui::Button* doneButton() const;
    ui::Button* cancelButton() const;

    FatherSiblingDelegate* delegate() const;
    void setDelegate(FatherSiblingDelegate* delegate);

    const entry::FatherSiblingRecord& siblingVal() const { return m_form.siblingVal(); }
    const entry::FatherSiblingRecord& siblingVal1() const { return m_form.siblingVal1(); }
    const entry::FatherSiblingRecord& siblingVal2() const { return m_form.siblingVal2(); }
    const entry::FatherSiblingRecord& siblingVal3() const { return m_form.siblingVal3(); }
    const entry::FatherSiblingList& FinalFatherSib() const { return m_form.FinalFatherSib(); }
    void setFinalFatherSib(entry::FatherSiblingList list) { m_form.setFinalFatherSib(std::move(list)); }
    // Kept for the form's scene; nothing reads them.
    std::int64_t child() const { return m_child; }
    void setChild(std::int64_t value) { m_child = value; }
    std::int64_t maxval() const { return m_maxval; }
    void setMaxval(std::int64_t value) { m_maxval = value; }
    std::int64_t Nofathersib() const { return m_form.Nofathersib(); }
    std::int64_t selectedSection() const { return m_form.selectedSection(); }
    bool validate() const { return m_form.validate(); }

    // --- Done, Cancel and the rules ---------------------------------------------------------
    void didTapCancel(QObject* sender);
    // Runs the rules and shows the alert of the first one that fails.
    void valid();
    void didTapDoneBtn(QObject* sender);

    // --- Lifecycle ------------------------------------------------------------------------
    void viewDidLoad() override;
    // Loads the list the family form handed in.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // --- Row buttons: each reads only its sender's tag --------------------------------------
    void addChildCellWithSender(QObject* sender);
    void ChildremoveCellWithSender(QObject* sender);
    void AddMarriedCellWithSender(QObject* sender);
    void removeCellWithSender(QObject* sender);
    void AddSiblingCellWithSender(QObject* sender);

    // --- Text fields: typing stores nothing until the editing of a field ends -------------------
    bool textFieldShouldReturn(ui::TextField* field) override;
    bool shouldChangeCharactersInRange(ui::TextField* field, ui::Range range,
                                       const QString& replacement) override;
    void textFieldDidEndEditing(ui::TextField* field) override;

    // --- Table ----------------------------------------------------------------------------
    void didSelectRowAtIndexPath(ui::TableView* table, ui::IndexPath indexPath) override;
    std::int64_t numberOfSectionsInTableView(ui::TableView* table) override;
    std::int64_t numberOfRowsInSection(ui::TableView* table, std::int64_t section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, ui::IndexPath indexPath) override;
    // "Uncle/Aunt 1" to "Uncle/Aunt 4", so that a person sees which rows belong together.
    QString titleForHeaderInSection(ui::TableView* table, std::int64_t section) override;

protected:
    void loadView() override;

private:
    void attachAction(ui::Button* button, entry::ButtonAction action);
    // A tap on a row button takes the touch from the field being edited: its text is stored
    // before the button's edit reloads the rows.
    void finishTyping();
    void handBack(const entry::FatherSiblingList& list);

    std::unique_ptr<Ui::FatherSiblingViewController> m_ui;
    FatherSiblingDelegate* m_delegate = nullptr;
    // Set when the delegate is a screen, so that a delegate that is gone is never called.
    QPointer<QObject> m_delegateObject;
    entry::FatherSiblingForm m_form;
    std::int64_t m_child = 0;
    std::int64_t m_maxval = 0;
};
