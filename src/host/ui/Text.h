#pragma once
// A text element: one string in a font size, placed in its rectangle by alignment.
#include <cstdint>
#include <string>

#include "host/ui/Graphic.h"

namespace host {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    static void Describe(reflect::TypeBuilder<Text>& t);

    const std::string& text() const { return text_; }
    void SetText(std::string s) { text_ = std::move(s); }
    int32_t fontSize() const { return fontSize_; }
    void SetFontSize(int32_t s) { fontSize_ = s < 1 ? 1 : s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    /// Font file under content/ (the desktop backend's default when empty).
    const std::string& font() const { return font_; }

private:
    std::string text_;
    int32_t fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::string font_;
};

}  // namespace host
