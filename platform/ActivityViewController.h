#pragma once
#include "platform/Image.h"
#include "platform/ViewController.h"

#include <QString>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {

// One thing to share: a text or a picture.
using ActivityItem = std::variant<QString, Image>;

// What the desktop can do with the texts and pictures handed to it: copy them to the
// clipboard (the picture as a picture, the texts as text), save the picture as a PNG file
// the user chooses, or give them to the mail program with the picture attached (offered only
// when there is one). The sheet closes itself once an activity is done or cancelled (Cancel,
// Escape, or a click around it where it shows as a popover); when one fails, it stays and says
// why.
class ActivityViewController : public ViewController {
    Q_OBJECT
public:
    // Activity types as the completion names them.
    static constexpr const char* kActivityCopy = "copy";
    static constexpr const char* kActivitySaveToFile = "save-to-file";
    static constexpr const char* kActivityMail = "mail";

    static std::unique_ptr<ActivityViewController> initWithActivityItems(
        std::vector<ActivityItem> activityItems, std::vector<QString> applicationActivities = {});
    ~ActivityViewController() override;

    const std::vector<ActivityItem>& activityItems() const { return m_items; }
    // The texts joined by line breaks, and the first picture.
    QString text() const;
    Image image() const;

    // Called after the sheet closed: the activity (empty when cancelled) and whether it was
    // carried out.
    using CompletionHandler = std::function<void(const QString& activityType, bool completed)>;
    void setCompletionWithItemsHandler(CompletionHandler handler) { m_completion = std::move(handler); }

    // The outside world, replaceable for tests; empty functions restore the desktop's.
    // The clipboard gets the text and the picture together.
    using ClipboardWriter = std::function<void(const QString& text, const QImage& image)>;
    static void setClipboardWriter(ClipboardWriter writer);
    // The save dialog gets its parent and a suggested file and returns the chosen file, or
    // an empty text when the user cancelled.
    using SaveFileDialog = std::function<QString(QWidget* parent, const QString& suggestedFile)>;
    static void setSaveFileDialog(SaveFileDialog dialog);

    // The activities, as the buttons run them (also for keyboard and accessibility users).
    void copyToClipboard();
    void saveToFile();
    void mail();
    void cancel();

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void loadView() override;

private:
    ActivityViewController() = default;
    void finish(const QString& activityType, bool completed);
    void showProblem(const QString& text);
    // Writes the picture to the file the person chose (and agreed to replace).
    void writeToFile(const QString& file);

    std::vector<ActivityItem> m_items;
    CompletionHandler m_completion;
    QLabel* m_status = nullptr;
    bool m_finished = false;
    bool m_mailing = false;  // handed to the mail program, which has not answered yet
};

}  // namespace ui
