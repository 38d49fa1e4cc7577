/*
 * Builds the four kinds of form row cells from their generated forms and registers a factory for
 * each under its name, so that a table can create them by that name. Each fromNib makes the cell,
 * runs setupUi on it, copies the form's widget pointers into the cell's fields and styles fonts
 * and pictures. The generated form object itself is local and is discarded. ButtonTableViewCell
 * watches its button's resizes and redraws the rounded plates behind the title at the new size.
 */
#include "entry/FormCells.h"

#include "resources/Resources.h"
#include "ui_ButtonTableViewCell.h"
#include "ui_RemovableTableCell.h"
#include "ui_TableMarriedCell.h"
#include "ui_TableViewCell.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Names are read at the size of a phone's body text.
void useBodyFont(QWidget* widget)
{
    QFont font = widget->font();
    // Pixel size 17 is used so the size does not depend on the screen's point-to-pixel setting.
    font.setPixelSize(17);
    widget->setFont(font);
}

// The picture buttons of the rows show their picture at 30 by 30 points.
void usePicture(ui::Button* button, const char* picture)
{
    button->setImage(ui::Image::imageNamed(picture), ui::ControlStateNormal);
    // The picture is scaled to fit the button without being stretched.
    button->setImageContentMode(ui::ContentMode::ScaleToFitKeepingRatio);
}

// A rounded blue plate of the given size, drawn at twice the resolution for sharp edges.
ui::Image plate(QSize size, QColor colour)
{
    // A 200 by 44 button gives a 400 by 88 image. The scale of 2 lets the path be drawn in the
    // button's own 200 by 44 coordinates, so the corner radius of 10 covers 20 pixels.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent so that the corners outside the rounded path stay clear.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 10, 10);
    p.fillPath(path, colour);
    p.end();
    return ui::Image(image);
}

}  // namespace

void registerFormCellNibs()
{
    // A function-local static runs its initialiser once, even when both screens call this. The
    // resources are set up before any factory can build a cell that needs their pictures.
    static const bool done = [] {
        initApplicationResources();
        ui::Nib::registerNib("tableViewCell", [] { return tableViewCell::fromNib(); });
        ui::Nib::registerNib("RemovableTableCell", [] { return RemovableTableCell::fromNib(); });
        ui::Nib::registerNib("TableMarriedCell", [] { return TableMarriedCell::fromNib(); });
        ui::Nib::registerNib("ButtonTableViewCell", [] { return ButtonTableViewCell::fromNib(); });
        return true;
    }();
    (void)done;
}

// ---- tableViewCell ------------------------------------------------------------------

tableViewCell::tableViewCell(QWidget* parent) : ui::TableViewCell(parent) {}

tableViewCell* tableViewCell::fromNib()
{
    auto* cell = new tableViewCell;
    // setupUi parents the widgets to the cell, so they outlive this local form once their pointers
    // are copied.
    Ui::tableViewCell form;
    form.setupUi(cell);
    cell->txtFieldValue = form.txtFieldValue;
    cell->btnExpendCell = form.btnExpendCell;
    useBodyFont(form.txtFieldValue);
    // A row that shows a caption instead of its field keeps the field's place, so the button
    // stays at the row's end.
    QSizePolicy policy = form.txtFieldValue->sizePolicy();
    // This keeps the field's space in the layout even while the field is hidden.
    policy.setRetainSizeWhenHidden(true);
    form.txtFieldValue->setSizePolicy(policy);
    usePicture(form.btnExpendCell, "add_row");
    form.btnExpendCell->addTarget(cell, &tableViewCell::addSibblingCell, ui::ControlEventTouchUpInside);
    return cell;
}

void tableViewCell::addSibblingCell(QObject* /*sender*/) {}

void tableViewCell::touchesBegan()
{
    // Touching the row ends the field's editing, which hides the keyboard.
    if (txtFieldValue) txtFieldValue->resignFirstResponder();
}

// ---- RemovableTableCell -------------------------------------------------------------

RemovableTableCell::RemovableTableCell(QWidget* parent) : ui::TableViewCell(parent) {}

RemovableTableCell* RemovableTableCell::fromNib()
{
    auto* cell = new RemovableTableCell;
    Ui::RemovableTableCell form;
    form.setupUi(cell);
    // These pointers are copied for the same reason as in tableViewCell::fromNib: the form object
    // goes away when this function returns.
    cell->RemoveCell = form.RemoveCell;
    cell->txtFieldVal = form.txtFieldVal;
    useBodyFont(form.txtFieldVal);
    usePicture(form.RemoveCell, "remove_row");
    return cell;
}

// ---- TableMarriedCell ---------------------------------------------------------------

TableMarriedCell::TableMarriedCell(QWidget* parent) : ui::TableViewCell(parent) {}

TableMarriedCell* TableMarriedCell::fromNib()
{
    auto* cell = new TableMarriedCell;
    Ui::TableMarriedCell form;
    form.setupUi(cell);
    cell->MarriedText = form.MarriedText;
    cell->areYouMarried = form.areYouMarried;
    useBodyFont(form.MarriedText);
    // The label names the toggle for screen readers.
    form.MarriedText->setBuddy(form.areYouMarried);
    usePicture(form.areYouMarried, "uncheck1");
    // The cell's own handler is attached here. The screens attach their row action through their
    // own targets.
    form.areYouMarried->addTarget(cell, &TableMarriedCell::btnClickOnMarried, ui::ControlEventTouchUpInside);
    return cell;
}

void TableMarriedCell::btnClickOnMarried(QObject* /*sender*/) {}

// ---- ButtonTableViewCell ------------------------------------------------------------

ButtonTableViewCell::ButtonTableViewCell(QWidget* parent) : ui::TableViewCell(parent) {}

ButtonTableViewCell* ButtonTableViewCell::fromNib()
{
    auto* cell = new ButtonTableViewCell;
    Ui::ButtonTableViewCell form;
    form.setupUi(cell);
    cell->btnGetTree = form.btnGetTree;
    QFont font = form.btnGetTree->font();
    font.setPixelSize(17);
    font.setBold(true);
    // The title is white and bold so that it reads on the blue plate.
    form.btnGetTree->setFont(font);
    form.btnGetTree->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    // The plate behind the title follows the button's size.
    form.btnGetTree->installEventFilter(cell);
    return cell;
}

bool ButtonTableViewCell::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the button are handled, and only at a non-empty size, because an empty size
    // would make a zero-sized image.
    if (watched == btnGetTree && event->type() == QEvent::Resize && !btnGetTree->size().isEmpty()) {
        btnGetTree->setBackgroundImage(plate(btnGetTree->size(), QColor(0, 122, 255)),
                                       ui::ControlStateNormal);
        // The highlighted plate is a darker blue, so a press shows.
        btnGetTree->setBackgroundImage(plate(btnGetTree->size(), QColor(0, 88, 204)),
                                       ui::ControlStateHighlighted);
    }
    // The base filter's result is passed on, so the resize still reaches the button.
    return ui::TableViewCell::eventFilter(watched, event);
}
