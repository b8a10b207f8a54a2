/*
 * Builds the options window's widgets and forwards its events to the presenter, which acts back on
 * them through IOptionControls. The constructor makes all groups and layouts first and lets the
 * presenter fill them last. Show and hide events drive the presenter's showing and hiding steps,
 * while the colour and font dialogs hand accepted choices to its logic.
 */
#include "options/qt/TFormOptions.h"

#include "options/MonitorLink.h"
#include "options/qt/FontChoice.h"
#include "options/qt/OptionWidgets.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brennix {

// The presenter is given this window while it is still being built. `controls_` is declared after
// `presenter_`, so no control may be looked up before the body runs.
TFormOptions::TFormOptions(IMonitorLink& monitor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      presenter_(*this, monitor, &lookup_) {
    setWindowTitle(QStringLiteral("Brennix Options"));
    auto* window = new QVBoxLayout(this);
    // The window always takes the layout's preferred size, so the user cannot resize it.
    window->setSizeConstraint(QLayout::SetFixedSize);
    window->setContentsMargins(6, 2, 6, 4);
    window->setSpacing(2);
    window->addLayout(CreateTopLine());
    window->addWidget(CreateInterfaceGroup());
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(CreateLayoutGroup());
    left->addWidget(CreateWindowGroup());
    middle->addLayout(left);
    middle->addLayout(CreateRightColumn());
    window->addLayout(middle);
    window->addLayout(CreateTotalPanels());
    // Has to come after every control is made, since it fills them by name.
    presenter_.FormCreate();
}

TFormOptions::~TFormOptions() = default;

void TFormOptions::GetColor(const std::string& swatch) {
    QColorDialog dialog(ToQColor(Colour(swatch)), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    // Cancelling leaves the swatch and the setting as they were.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    presenter_.Logic().ColourChosen(swatch, FromQColor(dialog.currentColor()));
}

void TFormOptions::FontNameClick() {
    QFontDialog dialog(FontDialogStart(QText(Text("FontName")), Value("FontSize"),
                                       State("cbBold") == TCheckState::Checked),
                       this);
    dialog.setObjectName(QStringLiteral("FontDlg"));
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QFont chosen = dialog.selectedFont();
    presenter_.Logic().FontChosen(StoredFaceName(chosen), chosen.pointSize(), chosen.bold());
}

void TFormOptions::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, as when a minimised window is restored. They
    // must not place the window or fill the controls again.
    if (!event->spontaneous()) {
        // Kept for the timer, since asking again would no longer give true.
        const bool first = presenter_.Showing();
        // The window manager tells the frame's size only once it has framed the window.
        QTimer::singleShot(kFrameKnownMs, this, [this, first] { presenter_.FrameSettled(first); });
        presenter_.Shown();
    }
    QWidget::showEvent(event);
}

void TFormOptions::hideEvent(QHideEvent* event) {
    // The same test as in showEvent, so minimising does not count as hiding.
    if (!event->spontaneous()) {
        presenter_.Hidden();
    }
    QWidget::hideEvent(event);
}

void TFormOptions::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Button1 stands for CloseOptions in the presenter's table, so these keys hide the window
        // like the button does.
        Button1->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace brennix
