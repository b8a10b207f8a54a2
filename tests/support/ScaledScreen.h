#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>
#include <gtest/gtest.h>

// The tests of a screen scaled by 2 run in their own ctest entry, which sets
// QT_SCALE_FACTOR=2; in the plain run they are skipped. Where the factor is set but Qt did
// not apply it, they fail: a scaled run that tested nothing must not pass.
#define SKIP_UNLESS_SCALED_BY_TWO()                                                                \
    do {                                                                                           \
        if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {                                       \
            GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";                                         \
        }                                                                                          \
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2)                         \
            << "QT_SCALE_FACTOR is set, but Qt did not scale the screen by 2";                     \
    } while (false)
