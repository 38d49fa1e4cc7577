#pragma once
#include "platform/Image.h"
#include "platform/ViewController.h"

#include <string>

// The export screen. For now a plain scene that receives the chart picture and the background
// choice.
class CaptureViewController : public ui::ViewController {
    Q_OBJECT
public:
    CaptureViewController();
    ~CaptureViewController() override;

    // Set by the chart screen's "Preview" before the screen is pushed.
    const ui::Image& imageC() const { return m_imageC; }
    void setImageC(ui::Image image) { m_imageC = std::move(image); }
    const std::string& imageName() const { return m_imageName; }
    void setImageName(std::string name) { m_imageName = std::move(name); }

private:
    ui::Image m_imageC;
    std::string m_imageName;
};
