// Runs GoogleTest inside a QApplication on the offscreen platform, so tests drive real widgets,
// timers and queued calls. Listing the tests (CTest's discovery at build time) needs no application.

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the programs do: the application took the session's locale, the C library's numbers keep
    // the point.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
