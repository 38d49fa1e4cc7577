// A text field keeps the start of a long run of marks, joiners or direction controls, however
// the text arrives, before the line edit lays it out.
#include "platform/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Asked {
    ui::Range range;
    QString replacement;
};

struct Recorder : ui::TextFieldDelegate {
    std::vector<Asked> asked;
    bool shouldChangeCharactersInRange(ui::TextField*, ui::Range range, const QString& replacement) override
    {
        asked.push_back({range, replacement});
        return true;
    }
};

class QuietRunsInAField : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 60);
        field = new ui::TextField(&window);
        field->setGeometry(10, 10, 280, 30);
        field->setDelegate(&delegate);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, 15));
        ASSERT_TRUE(field->hasFocus());
    }
    // What a person does to paste: the text on the clipboard, Ctrl+V into the field.
    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }

    // The fastest of three pastes of `text` into the emptied field, in milliseconds.
    double pasteMs(const QString& text)
    {
        double fastest = 1e9;
        for (int i = 0; i < 3; ++i) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QGuiApplication::clipboard()->setText(text);
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            fastest = std::min(fastest, double(clock.nsecsElapsed()) / 1e6);
        }
        return fastest;
    }

    QWidget window;
    ui::TextField* field = nullptr;
    Recorder delegate;
};

const QString acute(QChar(0x0301));

TEST_F(QuietRunsInAField, PastedMarksKeepTheFirstThirtyTwoAndTheCursorStaysAfterThem)
{
    QTest::keyClicks(field, "ab");
    QTest::keyClick(field, Qt::Key_Left);
    delegate.asked.clear();
    paste(QString(32765, acute[0]));
    EXPECT_EQ(field->text(), "a" + QString(32, acute[0]) + "b");
    EXPECT_EQ(field->cursorPosition(), 33);
    // The delegate is asked about what the field takes.
    ASSERT_EQ(delegate.asked.size(), 1u);
    EXPECT_EQ(delegate.asked[0].range, (ui::Range{1, 0}));
    EXPECT_EQ(delegate.asked[0].replacement, QString(32, acute[0]));
    // A thirty-third typed on is not taken either; a letter starts a new run.
    paste(acute);
    EXPECT_EQ(field->text(), "a" + QString(32, acute[0]) + "b");
    QTest::keyClick(field, Qt::Key_E);
    paste(acute);
    EXPECT_EQ(field->text(), "a" + QString(32, acute[0]) + "e" + acute + "b");
}

TEST_F(QuietRunsInAField, TextSetByCodeOrOtherwiseIsBoundedToo)
{
    const QString controls = QString(QChar(0x202B)) + QChar(0x202C);
    QString many;
    for (int i = 0; i < 16000; ++i) many += controls;
    field->setText("Ann" + many + " Bob");
    QString kept;
    for (int i = 0; i < 16; ++i) kept += controls;
    EXPECT_EQ(field->text(), "Ann" + kept + " Bob");
    // As an accessibility tool sets it.
    field->QLineEdit::setText(QString(32766, QChar(0x200D)));
    EXPECT_EQ(field->text(), QString(32, QChar(0x200D)));
    // Ordinary text with marks stays as it is.
    const QString vietnamese = QString::fromUtf8("Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B");
    field->setText(vietnamese.normalized(QString::NormalizationForm_D));
    EXPECT_EQ(field->text(), vietnamese.normalized(QString::NormalizationForm_D));
}

TEST_F(QuietRunsInAField, PastingALetterWithAllTheMarksAFieldTakesCostsWhatPlainTextDoes)
{
    const double plain = pasteMs(QString(32766, u'a'));
    const double marks = pasteMs("a" + QString(32765, acute[0]));
    // It took over a second, against some tens of milliseconds.
    EXPECT_LT(marks, 4 * plain + 50) << "plain " << plain << " ms, marks " << marks << " ms";
    std::printf("pasting 32,766 units: plain %.1f ms, a letter and its marks %.1f ms\n", plain, marks);
}

}  // namespace
