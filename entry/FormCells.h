#pragma once
#include "platform/Button.h"
#include "platform/TableView.h"
#include "platform/TextField.h"

#include <QLabel>
#include <QPointer>

// The four cells the two family forms draw their rows with. Each is laid out by a form of
// the same name and registered as a nib under its class name; a cell made directly has
// its outlets empty until its nib connects them.

// Registers the four cell nibs ("tableViewCell", "RemovableTableCell", "TableMarriedCell",
// "ButtonTableViewCell"); safe to call more than once.
void registerFormCellNibs();

// A name field with a button beside it (add a row, or open the father's-siblings form).
class tableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit tableViewCell(QWidget* parent = nullptr);
    // The cell as its nib makes it, with its outlets connected.
    static tableViewCell* fromNib();

    QPointer<ui::TextField> txtFieldValue;
    QPointer<ui::Button> btnExpendCell;

    // The nib's own action for the button; it does nothing.
    void addSibblingCell(QObject* sender);

protected:
    // A touch on the cell's body ends the editing of its field and selects no row.
    void touchesBegan() override;
};

// A name field with a button that removes the row.
class RemovableTableCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit RemovableTableCell(QWidget* parent = nullptr);
    static RemovableTableCell* fromNib();

    QPointer<ui::Button> RemoveCell;
    QPointer<ui::TextField> txtFieldVal;
};

// The married toggle with its label.
class TableMarriedCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit TableMarriedCell(QWidget* parent = nullptr);
    static TableMarriedCell* fromNib();

    QPointer<QLabel> MarriedText;
    QPointer<ui::Button> areYouMarried;

    // The nib's own action for the toggle; it does nothing.
    void btnClickOnMarried(QObject* sender);
};

// The form's last row: the button that builds the chart.
class ButtonTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit ButtonTableViewCell(QWidget* parent = nullptr);
    static ButtonTableViewCell* fromNib();

    QPointer<ui::Button> btnGetTree;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
