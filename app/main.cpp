/*
 * Runs the program and shuts the runtime down while the QApplication still exists.
 */
#include <QApplication>

#include "app/ProgramEntry.h"
#include "runtime/Runtime.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int code = app::ProgramEntry();
    runtime::ShutDownRuntime();
    return code;
}
