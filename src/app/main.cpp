/*
 * Hands the process arguments to runApplication, whose result becomes the exit status.
 */
#include "app/ui/Application.h"

int main(int argc, char** argv) {
    return sorteval::runApplication(argc, argv);
}
