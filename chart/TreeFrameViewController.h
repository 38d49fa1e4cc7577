#pragma once
#include "platform/ViewController.h"

#include <cstdint>
#include <string>
#include <vector>

// The chart screen. For now a plain scene that receives the family the form hands over.
class TreeFrameViewController : public ui::ViewController {
    Q_OBJECT
public:
    TreeFrameViewController();
    ~TreeFrameViewController() override;

    // The four values the family form hands over before pushing the screen.
    const std::vector<std::string>& kinvorraArr() const { return m_kinvorraArr; }
    void setKinvorraArr(std::vector<std::string> value) { m_kinvorraArr = std::move(value); }
    const std::vector<std::vector<std::string>>& fatherSibling() const { return m_fatherSibling; }
    void setFatherSibling(std::vector<std::vector<std::string>> value) { m_fatherSibling = std::move(value); }
    std::int64_t sibling() const { return m_sibling; }
    void setSibling(std::int64_t value) { m_sibling = value; }
    std::int64_t child() const { return m_child; }
    void setChild(std::int64_t value) { m_child = value; }

private:
    std::vector<std::string> m_kinvorraArr;
    std::vector<std::vector<std::string>> m_fatherSibling;
    std::int64_t m_sibling = 0;
    std::int64_t m_child = 0;
};
