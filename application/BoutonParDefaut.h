#pragma once

#include <QPushButton>

// A push button meant to be its window's default button. The styles draw a default button
// and a focused one alike, so the keyboard focus would not show on it: this one adds the
// style's focus frame while it holds the focus.
class BoutonParDefaut : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
