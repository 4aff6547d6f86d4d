// A running copy of the program, as far as the count of copies can tell: it marks itself in
// the folder given and runs until its input closes.
#include <cstdio>

#include <QCoreApplication>

#include "platform/CopiasPrograma.h"

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    if (argc != 2)
        return 2;
    UsarCarpetaCopias(QString::fromLocal8Bit(argv[1]));
    if (!RegistrarCopiaPrograma())
        return 1;
    std::puts("lista");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    return 0;
}
