#include "app/ui/Application.h"

#include <QApplication>

namespace sorteval {

int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace sorteval
