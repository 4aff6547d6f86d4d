#include <gtest/gtest.h>

#include <QApplication>

#include "Dialogos.h"

namespace {

// A box no test expected would wait for a click forever: fail the test and answer No.
class DialogosNoEsperados : public Dialogos
{
public:
    Respuesta Mensaje(const QString& texto, Botones, Icono, const QString& titulo) override
    {
        ADD_FAILURE() << "unexpected message box \"" << titulo.toStdString() << "\": "
                      << texto.toStdString();
        return Respuesta::No;
    }
    std::optional<QString> Entrada(const QString& texto, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected input box: " << texto.toStdString();
        return std::nullopt;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Window tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    DialogosNoEsperados noEsperados;
    Dialogos::Instalar(&noEsperados);
    return RUN_ALL_TESTS();
}
