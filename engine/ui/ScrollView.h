#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Shows a larger content rectangle through its own rectangle. The
// normalised positions (0..1) say which region: horizontal 0 shows the left
// edge, vertical 1 the top. Setting one moves the content, which is expected
// to be anchored and pivoted at the view's top-left corner.
class ScrollView : public ComponentOf<ScrollView> {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    // Lets positions beyond 0..1 carry the content on past its ends.
    bool unrestricted = false;

    float horizontalNormalizedPosition() const { return m_horizontal; }
    float verticalNormalizedPosition() const { return m_vertical; }
    void setHorizontalNormalizedPosition(float position);
    void setVerticalNormalizedPosition(float position);

private:
    void placeContent();

    float m_horizontal = 0.0f;
    float m_vertical = 1.0f;
};

} // namespace engine
