// The options window's real widgets wired to the real monitor window: clicks change the
// monitor's fields and redraw it; hiding writes the settings file once.
#include "app/StartedProgram.h"
#include "app/qt/QtMonitorWindow.h"
#include "monitor/TForm1.h"
#include "options/ControlTable.h"
#include "options/HomePage.h"
#include "options/OptionsLayout.h"
#include "options/qt/FontChoice.h"
#include "options/qt/OptionWidgets.h"
#include "options/qt/TFormOptions.h"
#include "platform/FileStore.h"
#include "platform/fake/FakePlatform.h"
#include "support/ScaledScreen.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace brennix;

namespace {

// Starts the whole program from a settings file in a temporary directory, with a fake clock and
// screen, and drives the options window through its widgets. Each test calls Start first, because
// `options` is null until then and W and Click go through it. The program's trace lands in
// `steps`; a test clears the list just before an action and then counts the steps that action
// caused. The monitor's fields are read through `form1`, and IniText reads back what was written
// to disk.
class OptionsWindow : public ::testing::Test {
protected:
    void Start(const std::string& ini = "[Brennix]\nScreenX=10\nScreenY=10\n") {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the program is built below.
        std::ofstream(dir.file("brennix.ini")) << ini;
        form1 = StartedProgram(
            TPlatform{.clock = clock,
                      .screen = screen,
                      .settingsPath = dir.file("brennix.ini"),
                      .trace = [this](std::string_view step) { steps.emplace_back(step); }});
        options = form1.Options();
        // Drops what was traced during startup, so that counts begin with the test's own first
        // action.
        steps.clear();
    }
    // `options` is a plain pointer obtained from `form1`, so it is cleared before the program
    // goes. The program ends here, while the step list its trace callback writes to still exists.
    void TearDown() override {
        options = nullptr;
        form1.reset();
    }
    // Finds a control by name and casts it to the wanted class. gtest's ASSERT macros need a
    // function that returns nothing, so a missing or wrongly typed widget is reported by name with
    // EXPECT and null goes back to the caller.
    template <class T = QWidget> T* W(const char* name) {
        auto* widget = qobject_cast<T*>(options->Control(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Without a position, QTest presses at the widget's centre. Several tests click this way
    // before the window has ever been shown.
    void Click(const char* name) { QTest::mouseClick(W(name), Qt::LeftButton); }
    int Count(std::string_view step) const {
        return static_cast<int>(std::count(steps.begin(), steps.end(), step));
    }
    std::string IniText() const {
        std::string text;
        ReadWholeFile(dir.file("brennix.ini"), text);
        return text;
    }
    // Runs `answer` on the modal dialog the next action opens.
    static void OnDialog(std::function<void(QDialog&)> answer) {
        // Must be called before the click that opens the dialog: the click does not return until
        // the dialog is closed. The zero timer waits in the queue and fires from the dialog's own
        // event loop, when that dialog is the active modal widget. If there is none at that
        // moment, `answer` is not run.
        QTimer::singleShot(0, [answer] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                answer(*dialog);
            }
        });
    }

    // Members are destroyed in reverse order, so `form1` has to stay below the directory, clock,
    // screen and step list it is started with.
    TempDir dir;
    FakeClock clock;
    FakeScreen screen{{1920, 1080}};
    std::vector<std::string> steps;
    StartedProgram form1;
    TFormOptions* options = nullptr;
};

// Both desktops make their options window from the same tables: every control there that
// Linux shows is a widget here, so a control added to the tables cannot be left out of this
// window, and none that only another system has is.
TEST_F(OptionsWindow, EveryControlOfTheTablesIsAWidget) {
    Start();
    for (const TPlacedControl& place : OptionsWindowLayout()) {
        // A group that this system shows takes neither branch. The caption test covers it, since
        // that one asserts a widget for each place shown here.
        if (place.kind != TPlacedKind::Group && ShownOnThisSystem(place)) {
            EXPECT_NE(options->Control(place.name), nullptr) << place.name;
        } else if (!ShownOnThisSystem(place)) {
            EXPECT_EQ(options->Control(place.name), nullptr) << place.name << " is not Linux's";
        }
    }
    // These rows are not filtered by system: each must have a widget here.
    for (const TControlRow& row : OptionControlRows()) {
        EXPECT_NE(options->Control(row.name), nullptr) << row.name;
    }
}

// The window's own labels, buttons and groups say what the layout table says, and show its
// hints, as the Win32 dialog does.
TEST_F(OptionsWindow, CaptionsAndHintsAreTheLayoutTables) {
    Start();
    for (const TPlacedControl& place : OptionsWindowLayout()) {
        if (!ShownOnThisSystem(place)) {
            continue; // another system's control: its absence is checked above
        }
        QWidget* widget = options->Control(place.name);
        // Fatal, because the widget is dereferenced right after.
        ASSERT_NE(widget, nullptr) << place.name;
        if (!place.hint.empty()) {
            EXPECT_EQ(widget->toolTip().toStdString(), place.hint) << place.name;
        }
        // The hint has been compared by now, so these controls skip only the caption check.
        if (place.kind == TPlacedKind::Bound || place.kind == TPlacedKind::Link ||
            place.name == "lVersionInfo" || place.name.starts_with("lb")) {
            continue; // filled by the program
        }
        std::string shown;
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            shown = group->title().toStdString();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // An adapter list takes none of these branches, so `shown` stays empty and its caption
            // in the table has to be empty too.
            shown = edit->text().toStdString();
        } else if (place.kind != TPlacedKind::AdapterList) {
            shown = options->Caption(place.name);
        }
        EXPECT_EQ(shown, place.caption) << place.name;
    }
    // The loop passes over names that start with "lb", so this fixed caption is checked by itself.
    EXPECT_EQ(options->Caption("lbTotal"), "Total:");
}

// What only Qt shows of the presenter's requests: the box that says why the lookup failed
// takes the server's words as plain text, and the pointer waits while the lookup runs.
TEST_F(OptionsWindow, TheMessageBoxShowsPlainTextAndThePointerWaits) {
    Start();
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    // Read as rich text this would be a bold x and an image to load; as plain text the tags
    // themselves appear.
    const std::string markup = "<b>x</b><img src=\"http://127.0.0.1:9/\">";
    options->ShowMessage("Brennix: external address", markup);
    // The box is already visible when ShowMessage returns, so the call must not wait for the user
    // to close it.
    auto* box = options->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // text() gives back the string as it was set in either format, so the format needs its own
    // check.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text().toStdString(), markup);
    EXPECT_EQ(box->windowTitle(), "Brennix: external address");
    box->close();
    options->SetBusy(true);
    EXPECT_EQ(options->cursor().shape(), Qt::WaitCursor);
    options->SetBusy(false);
    EXPECT_NE(options->cursor().shape(), Qt::WaitCursor);
}

TEST_F(OptionsWindow, ClickingBoxesChangesTheMonitorAndRedrawsIt) {
    Start();
    const struct {
        const char* box;
        bool TSettingsFields::*field;
        // True when a change of this field must also set the monitor's form style, not only redraw
        // the graph.
        bool style;
    } cases[] = {{"cbDL", &TSettingsFields::bDL, false},
                 {"cbAverage", &TSettingsFields::bAverage, false},
                 {"cbBG", &TSettingsFields::bBG, true},
                 {"AlwaysOnTop", &TSettingsFields::bOnTop, true},
                 {"ShowInTaskbar", &TSettingsFields::bShowInTaskbar, true}};
    for (const auto& c : cases) {
        const bool before = form1.get()->*c.field;
        // Cleared for each case, so the counts below belong to a single click.
        steps.clear();
        Click(c.box);
        EXPECT_EQ(form1.get()->*c.field, !before) << c.box;
        EXPECT_EQ(Count("DrawGraph"), 1) << c.box;
        EXPECT_EQ(Count("SetFormStyle"), c.style ? 1 : 0) << c.box;
    }
    // The loop's one click on AlwaysOnTop switched it off, and the monitor's menu entry has to
    // follow.
    EXPECT_FALSE(form1->MenuEntry("mAlwaysonTop").checked);

    // The box has three states, and the clicks give 2, 1 and 0 in that order, not counting
    // upwards.
    Click("cbBorderLines");
    EXPECT_EQ(form1->iBorderLines, 2);
    Click("cbBorderLines");
    EXPECT_EQ(form1->iBorderLines, 1);
    Click("cbBorderLines");
    EXPECT_EQ(form1->iBorderLines, 0);

    Click("mode0");
    EXPECT_EQ(form1->drawmode, 0);
    EXPECT_TRUE(W("cbScaleEqually")->isEnabled());
    EXPECT_FALSE(W("Label4")->isEnabled());

    auto* interval = W<QComboBox>("UpdateInterval");
    EXPECT_EQ(interval->currentText(), "1000");
    // Changing the index in code emits the same change signal as a user's choice, so the timer
    // follows at once. The file names no interval, so the 1000 above is the default.
    interval->setCurrentIndex(interval->findText("250"));
    EXPECT_EQ(form1->Timer1.Interval(), 250);

    auto* level = W<QSpinBox>("LevelWidth");
    EXPECT_EQ(level->singleStep(), 2);
    // One step of 2 from the starting width 0 gives 2.
    level->stepUp();
    EXPECT_EQ(form1->LevelWidth, 2);
}

// While the monitor ignores the mouse, its transparency may not be below 20. The file starts it at
// 0, so that the lower bound has to act.
TEST_F(OptionsWindow, IgnoringTheMouseRaisesTheTrackBarToTwenty) {
    Start("[Brennix]\nScreenX=10\nScreenY=10\nTransparency=0\n");
    ASSERT_EQ(options->tpCount->value(), 0);
    Click("cbClickThrough");
    EXPECT_EQ(options->tpCount->value(), 20);
    EXPECT_EQ(options->lbTpCount->text(), "20%");
    EXPECT_EQ(form1->tpCount, 20);
    // 20 percent transparent leaves 80 percent opaque: 255 * 80 / 100 = 204.
    EXPECT_EQ(form1->AlphaBlendValue, 204);
    EXPECT_TRUE(form1->AlphaBlend);
    EXPECT_FALSE(W("HideBorder")->isEnabled());
    EXPECT_EQ(options->tpCount->SelectionLow(), 20);
    EXPECT_TRUE(form1->MenuEntry("mIgnoreMouse").checked);
    Click("cbClickThrough");
    // Switching the box off lifts the lower bound back to 0, but the value stays at 20 and does
    // not return to the earlier 0.
    EXPECT_EQ(options->tpCount->value(), 20);
    EXPECT_EQ(options->tpCount->SelectionLow(), 0);
    EXPECT_TRUE(W("HideBorder")->isEnabled());
}

TEST_F(OptionsWindow, EscapeAndEnterHideTheWindowAndWriteTheFileOnce) {
    Start();
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        options->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        // Toggled once in each pass, so the file is checked with both TRUE and FALSE. The steps
        // are cleared afterwards, which leaves only the writes caused by the key.
        Click("cbSeparate");
        steps.clear();
        // The key is sent to a box inside the window, so it has to work from a child control too.
        QTest::keyClick(W("cbDL"), key);
        EXPECT_FALSE(options->isVisible()) << key;
        EXPECT_EQ(Count("config_write"), 1) << key;
        EXPECT_NE(
            IniText().find(std::string("SeparateValues=") + (form1->bSeparate ? "TRUE" : "FALSE")),
            std::string::npos)
            << IniText();
    }
}

// The clicks build on each other: each expected value depends on the presets pressed before it, so
// their order matters.
TEST_F(OptionsWindow, PresetButtonsAndTheGhostCaption) {
    Start();
    EXPECT_EQ(options->btPresetGhost->text(), "&ghost");
    QTest::mouseClick(options->btPresetNice, Qt::LeftButton);
    EXPECT_EQ(form1->tpCount, 50);
    EXPECT_EQ(form1->LevelWidth, 8);
    EXPECT_FALSE(form1->bBG);
    QTest::mouseClick(options->btPresetGhost, Qt::LeftButton);
    EXPECT_EQ(options->btPresetGhost->text(), "&Ghost");
    EXPECT_EQ(form1->tpCount, 0);
    // The second press makes the monitor ignore the mouse, and the transparency of 0 from the
    // first press rises to the lower bound of 20.
    QTest::mouseClick(options->btPresetGhost, Qt::LeftButton);
    EXPECT_EQ(options->btPresetGhost->text(), "Un&ghost");
    EXPECT_TRUE(form1->bClickThrough);
    EXPECT_EQ(form1->tpCount, 20);
    QTest::mouseClick(options->btPresetDefault, Qt::LeftButton);
    EXPECT_FALSE(form1->bClickThrough);
    EXPECT_EQ(form1->tpCount, 30);
    EXPECT_EQ(options->FontName->text(), "Tahoma");
    EXPECT_EQ(form1->FontName, "Tahoma");
}

TEST_F(OptionsWindow, ColourAndFontDialogsChangeOnlyWhenAccepted) {
    Start();
    const TColor before = form1->ColDL;
    // Queued before the click, as OnDialog needs. A rejected dialog must leave the colour as it
    // was.
    OnDialog([](QDialog& d) { d.reject(); });
    Click("PanelDL");
    EXPECT_EQ(form1->ColDL, before);

    steps.clear();
    OnDialog([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(0x11, 0x22, 0x33));
        d.accept();
    });
    Click("PanelDL");
    // TColor keeps red in the lowest byte and blue in the highest, so red 0x11, green 0x22, blue
    // 0x33 become 0x332211.
    EXPECT_EQ(form1->ColDL, 0x332211U);
    EXPECT_EQ(Count("SetFormStyle"), 0) << "only the background colour reaches the style";
    OnDialog([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(0x40, 0x50, 0x60));
        d.accept();
    });
    Click("PanelBG");
    EXPECT_EQ(form1->ColBG, 0x605040U);
    // The steps were last cleared before the download colour was chosen, so this count spans both
    // dialogs: none from the first, one from the background.
    EXPECT_EQ(Count("SetFormStyle"), 1);
    EXPECT_EQ(QColorDialog::customColor(0), ToQColor(0x008000)) << "download colour first";

    // Copies only the settings part of the monitor, so that one comparison shows a rejected font
    // dialog changed no setting at all.
    const TSettingsFields fields = *form1;
    OnDialog([](QDialog& d) { d.reject(); });
    Click("FontName");
    EXPECT_EQ(static_cast<const TSettingsFields&>(*form1), fields);

    // A scalable family with a bold face, whatever this machine has installed.
    QString family;
    for (const QString& f : QFontDatabase::families()) {
        if (QFontDatabase::isSmoothlyScalable(f) && QFontDatabase::styles(f).contains("Bold")) {
            family = f;
            break;
        }
    }
    // Without such a family the size and bold checks below would mean nothing, so the test stops
    // here.
    ASSERT_FALSE(family.isEmpty());
    OnDialog([family](QDialog& d) {
        auto& dialog = static_cast<QFontDialog&>(d);
        QFont f(family);
        // Above the size box's upper bound of 32, so that the limit has to act.
        f.setPointSize(40);
        f.setBold(true);
        dialog.setCurrentFont(f);
        d.accept();
    });
    Click("FontName");
    EXPECT_EQ(form1->FontSize, 32) << "the size box keeps its range";
    EXPECT_TRUE(form1->bBold);
    // Stored as the family's name: without the " [foundry]" the database may list it with.
    const std::string name = WithoutFoundry(family.toStdString());
    EXPECT_EQ(form1->FontName, name);
    EXPECT_EQ(options->FontName->font().family().toStdString(), name);

    // Opened again, the dialog shows what was stored: that face, bold, at 32 points.
    auto opened = std::make_shared<QFont>();
    // The dialog's font is copied out while the dialog is open, since it can't be asked after the
    // click returns. The lambda and the test share ownership of the copy.
    OnDialog([opened](QDialog& d) {
        *opened = static_cast<QFontDialog&>(d).currentFont();
        d.reject();
    });
    Click("FontName");
    EXPECT_TRUE(opened->bold());
    EXPECT_EQ(opened->pointSize(), 32);
    EXPECT_EQ(WithoutFoundry(opened->family().toStdString()), name);
    EXPECT_EQ(options->FontName->text(), options->FontName->font().family());
}

TEST_F(OptionsWindow, OddSettingsOpenAtTheNearerBounds) {
    // Each value is outside its range or missing from its list: size 40 opens as 32, pixel width
    // 99 as 6, level width -4 as 0, interval 1234 as 1000 and draw mode 9 as mode1.
    Start("[Brennix]\nScreenX=10\nScreenY=10\nUpdateInterval=1234\nFontSize=40\n"
          "PixelWidth=99\nLevelWidth=-4\nTransparency=500\nAverageDistance=4\nGridUnit=7\n"
          "FontName=No Such Font At All\nDrawMode=9\n");
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    EXPECT_EQ(W<QComboBox>("UpdateInterval")->currentText(), "1000");
    EXPECT_EQ(W<QSpinBox>("FontSize")->value(), 32);
    EXPECT_EQ(W<QSpinBox>("PixelWidth")->value(), 6);
    EXPECT_EQ(W<QSpinBox>("LevelWidth")->value(), 0);
    // For these two lists it is enough that some entry is selected; which one is left open.
    EXPECT_FALSE(W<QComboBox>("AverageDistance")->currentText().isEmpty());
    EXPECT_FALSE(W<QComboBox>("GridUnit")->currentText().isEmpty());
    EXPECT_TRUE(W<QRadioButton>("mode1")->isChecked());
    // After a click on an unrelated box, the monitor's fields must agree with the bounds the
    // controls show.
    Click("cbDL");
    EXPECT_EQ(form1->FontSize, 32);
    EXPECT_EQ(form1->PixelWidth, 6);
    EXPECT_EQ(form1->Timer1.Interval(), 1000);
    EXPECT_GT(form1->avg_value, 0);
    EXPECT_GT(form1->gridunit, 0);
}

TEST_F(OptionsWindow, MonitorButtonsAndShowingAgain) {
    Start();
    // Set to a value other than 0, so that the reset by the button can be seen.
    form1->SpeedCounter = 5;
    Click("Button6");
    EXPECT_EQ(form1->SpeedCounter, 0);
    EXPECT_TRUE(form1->Timer1.IsActive());
    // The button toggles the monitor's window, and its caption names what the next click will do.
    Click("Button4");
    EXPECT_FALSE(form1.Window().isVisible());
    EXPECT_EQ(options->Button4->text(), "S&how");
    Click("Button4");
    EXPECT_TRUE(form1.Window().isVisible());
    EXPECT_EQ(options->Button4->text(), "&Hide");

    // A setting changed while the window is hidden shows when it opens again, and the
    // external address asks for a new lookup.
    options->lblExtIP->setText("203.0.113.7");
    // The field is changed directly, not through its box, so the box can only be right if showing
    // the window reads the settings again.
    form1->bOnTop = !form1->bOnTop;
    options->show();
    EXPECT_EQ(W<QCheckBox>("AlwaysOnTop")->isChecked(), form1->bOnTop);
    EXPECT_EQ(options->lblExtIP->text(), "---");
}

// The history button stays out of sight until the program says what it opens.
TEST_F(OptionsWindow, TheHistoryButtonShowsOnceWiredAndOpensTheHistory) {
    Start();
    options->show();
    EXPECT_FALSE(W("btHistory")->isVisible());
    int opened = 0;
    // The window is already open here, so the button has to appear at once and not at the next
    // showing.
    options->SetHistoryAction([&opened] { ++opened; });
    EXPECT_TRUE(W("btHistory")->isVisible());
    Click("btHistory");
    EXPECT_EQ(opened, 1);
    // An empty action hides the button again. It also replaces the lambda that refers to the local
    // counter before that counter goes out of scope.
    options->SetHistoryAction(nullptr);
    EXPECT_FALSE(W("btHistory")->isVisible());
}

// The monitor's commands work by toggling the options window's boxes, also while it is
// hidden; the box then applies, and the window shows the new state when it opens.
TEST_F(OptionsWindow, ABoxToggledWhileHiddenAppliesAndStaysSo) {
    Start();
    ASSERT_FALSE(options->isVisible());
    const bool before = form1->bOnTop;
    W<QCheckBox>("AlwaysOnTop")->toggle();
    EXPECT_EQ(form1->bOnTop, !before);
    EXPECT_EQ(form1->MenuEntry("mAlwaysonTop").checked, !before);
    EXPECT_EQ(Count("SetFormStyle"), 1);
    // Showing the window loads the boxes from the fields. That must not count as another toggle,
    // which would turn the setting back, so the field is compared once more below.
    options->show();
    EXPECT_EQ(W<QCheckBox>("AlwaysOnTop")->isChecked(), !before);
    EXPECT_EQ(form1->bOnTop, !before);
}

TEST_F(OptionsWindow, ExitClosesBothWindowsAndSavesOnEachClose) {
    Start();
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    // Cleared after the window is up, so the writes counted are those of the exit alone.
    steps.clear();
    Click("Button5");
    EXPECT_FALSE(options->isVisible());
    EXPECT_FALSE(form1.Window().isVisible());
    EXPECT_EQ(Count("config_write"), 2) << "the options window's hiding, then the monitor's close";
    EXPECT_EQ(Count("FormClose"), 1);
}

TEST_F(OptionsWindow, HomePageLinkAndSwatchesShowTheirCursors) {
    Start();
    options->SetHomePage("https://brennix.example/");
    auto* link = W<QLabel>("Label19");
    EXPECT_EQ(link->text(), "https://brennix.example/");
    // The window is never shown in this test, so isVisible() would be false for each of its
    // children. isVisibleTo() asks whether the link would appear along with the window.
    EXPECT_TRUE(link->isVisibleTo(options));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // No real pointer moves here, so the enter and leave events are made by hand. sendEvent
    // delivers them before it returns, and the font can be checked straight away.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(link, &enter);
    EXPECT_FALSE(link->font().underline()) << "no underline while the mouse is over it";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(W("PanelBG")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(W<QLabel>("lVersionInfo")->text(), "--- Brennix v1.5 --- 9. may 2017 ---");
    EXPECT_TRUE(options->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(options->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Without a web address of the project's page there is no link, rather than a wrong one.
TEST_F(OptionsWindow, NoHomePageNoLink) {
    Start();
    auto* link = W<QLabel>("Label19");
    // A build that does name a page skips this check; the cases below hold for either build.
    if (brennix::BuiltInHomePage().empty()) {
        EXPECT_FALSE(link->isVisibleTo(options)) << "the build names no page";
    }
    for (const char* page : {"", "brennix.example", "javascript:x"}) {
        // A valid address goes in first in each round, so the link has to be hidden by the bad one
        // and not merely left hidden from before. The bad ones are empty, without a scheme, and
        // with a scheme that is not a web one.
        options->SetHomePage("https://brennix.example/");
        options->SetHomePage(page);
        EXPECT_FALSE(link->isVisibleTo(options)) << page;
        EXPECT_EQ(link->text(), "") << page;
    }
    EXPECT_TRUE(W<QLabel>("lVersionInfo")->isVisibleTo(options));
}

TEST_F(OptionsWindow, CentredOnFirstShowThenWhereItWas) {
    Start();
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    const QPoint desktop = options->screen()->virtualGeometry().center();
    // The centre is in whole pixels, so odd and even sizes may round differently; two pixels in
    // total are allowed for that.
    EXPECT_LE((options->frameGeometry().center() - desktop).manhattanLength(), 2);
    const QSize size = options->size();
    // Only the first showing centres the window. After a move, hiding and showing must bring it
    // back at the same place.
    options->move(40, 50);
    options->hide();
    options->show();
    EXPECT_EQ(options->pos(), QPoint(40, 50));
    EXPECT_EQ(options->size(), size) << "fixed size";
    // Equal minimum and maximum sizes are what keep the user from resizing it.
    EXPECT_EQ(options->minimumSize(), options->maximumSize());
}

// At the default font the window and a caption fit an 800 x 600 screen with a panel.
TEST_F(OptionsWindow, FitsASmallScreenWithAPanel) {
    Start();
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    const int caption = 30; // a window manager's caption and lower border
    // With 30 for the caption, the content may be at most 530 high, which leaves 40 of the 600 for
    // the panel. The width may be at most 790.
    EXPECT_LE(options->height() + caption, 560);
    EXPECT_LE(options->width() + 10, 800);
}

// Placed off the free part of the screen, the whole window comes back onto it by the least
// move, when it is first shown and whenever it opens again.
TEST_F(OptionsWindow, OpensOnTheFreePartOfTheScreen) {
    Start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Has to be set before the first show, which is when it is used. Both coordinates lie beyond
    // the top left corner, so the window must land exactly on that corner of the free area.
    options->SetFirstPlacement([](int width, int height) {
        return brennix::WindowBounds{-40, -100, width, height};
    });
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    EXPECT_EQ(options->frameGeometry().topLeft(), area.topLeft());
    const QSize size = options->frameGeometry().size();
    // A window taller than the free area could not be contained in it, and the cases below would
    // have no valid answer.
    ASSERT_LE(size.height(), area.height());

    // QRect's right() and bottom() are the last pixels inside, hence the + 1. In an area 800 wide
    // starting at 0, right() is 799, and a window 300 wide goes to 799 + 1 - 300 = 500. Only the
    // coordinate that sticks out changes, and a window already inside stays put.
    const struct {
        QPoint at;
        QPoint expected;
    } cases[] = {
        {{area.right() - 20, 30}, {area.right() + 1 - size.width(), 30}},
        {{20, area.bottom()}, {20, area.bottom() + 1 - size.height()}},
        {{10, 12}, {10, 12}},
    };
    for (const auto& c : cases) {
        options->move(c.at);
        options->hide();
        options->show();
        EXPECT_EQ(options->frameGeometry().topLeft(), c.expected) << c.at.x() << "," << c.at.y();
        EXPECT_TRUE(area.contains(options->frameGeometry()));
    }
}

// Every caption fits its control, at any scale the desktop uses.
void ExpectNothingClipped(TFormOptions& options) {
    options.show();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    for (auto* button : options.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            // The ampersand marks the shortcut letter and is not drawn, so it must not count
            // towards the width.
            const QString shown = QString(button->text()).remove(QLatin1Char('&'));
            // The text's width plus room for what stands around it: 16 pixels for the mark of a
            // check box or radio button, 4 for other buttons. A caption 60 wide needs 76 in a
            // check box and 64 in a push button.
            const int needed =
                button->fontMetrics().horizontalAdvance(shown) +
                (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) ? 16 : 4);
            EXPECT_GE(button->width(), needed)
                << button->objectName().toStdString() << " " << button->text().toStdString();
        }
    }
    for (auto* label : options.findChildren<QLabel*>()) {
        // A label that wraps may be narrower than its text, so only labels that do not wrap are
        // measured.
        if (label->isVisible() && !label->wordWrap()) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width())
                << label->objectName().toStdString() << " " << label->text().toStdString();
        }
    }
    for (auto* group : options.findChildren<QGroupBox*>()) {
        EXPECT_GE(group->width(), group->minimumSizeHint().width()) << group->title().toStdString();
    }
}

TEST_F(OptionsWindow, CaptionsAreNotClipped) {
    Start();
    ExpectNothingClipped(*options);
}

} // namespace

// Does without the fixture: no settings file is written and no trace is kept, so the program
// starts on its defaults. `form1` is declared last and is therefore destroyed before the
// directory, clock and screen.
TEST(ScaledScreen, OptionsWindowCaptionsAreNotClipped) {
    SKIP_UNLESS_SCALED_BY_TWO();
    TempDir dir;
    FakeClock clock;
    FakeScreen screen;
    StartedProgram form1(
        TPlatform{.clock = clock, .screen = screen, .settingsPath = dir.file("brennix.ini")});
    ExpectNothingClipped(*form1.Options());
}
