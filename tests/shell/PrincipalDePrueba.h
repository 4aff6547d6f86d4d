#pragma once

#include <set>

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/principal/Impresoras.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "shell/FrmPrincipal.h"
#include "shell/MenusPrincipal.h"
#include "shell/RegistroPrincipal.h"

using namespace Qt::StringLiterals;

inline const QStringList clavesColocacion{u"MainLeft"_s, u"MainTop"_s, u"MainWidth"_s,
                                          u"MainHeight"_s};

// A child window that may refuse to close, as a document window with unsaved work does; it
// counts the questions outside itself, so the count outlives the window.
class HijaDePrueba : public QWidget
{
public:
    HijaDePrueba(const bool& cerrar, int& preguntas, const QString& titulo = u"Hija"_s)
        : m_cerrar(cerrar)
        , m_preguntas(preguntas)
    {
        setWindowTitle(titulo);
    }

protected:
    void closeEvent(QCloseEvent* evento) override
    {
        ++m_preguntas;
        evento->setAccepted(m_cerrar);
    }

private:
    const bool& m_cerrar;
    int& m_preguntas;
};

/// A fresh station with one connection record; the main window opened by a test is deleted
/// after it.
class PrincipalDePrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistroConexion conexion;
        conexion.Codigo = u"002"_s;
        conexion.Descripcion = u"Sucursal Norte"_s;
        modModulo::Conexiones.append(conexion);
        modModulo::NumeroConexiones = 1;
        modModulo::ConexionActual = 1;
    }

    void TearDown() override
    {
        delete Abierta();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window alive now, found through the frame interface it installs.
    static FrmPrincipal* Abierta()
    {
        return dynamic_cast<FrmPrincipal*>(Servicio<MarcoPrincipal>::Actual());
    }

    // Opens the main window as the start routine does: through the window registry.
    static FrmPrincipal* AbrirPorRegistro()
    {
        RegistrarVentanasPrincipal();
        EXPECT_TRUE(RegistroVentanas::Abrir(u"FrmPrincipal"_s));
        FrmPrincipal* ventana = Abierta();
        EXPECT_NE(ventana, nullptr);
        return ventana;
    }

    // Closes it with its close box and lets the deferred deletion run.
    static bool Cerrar(FrmPrincipal* ventana)
    {
        const bool cerrada = ventana->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return cerrada;
    }

    QStringList Colocacion() const
    {
        QStringList valores;
        for (const QString& clave : clavesColocacion)
            valores.append(registro.GetSetting(u"Settings"_s, clave, u"(ninguno)"_s));
        return valores;
    }

    void GuardarColocacion(const QStringList& valores)
    {
        for (qsizetype i = 0; i < clavesColocacion.size(); ++i)
            registro.SaveSetting(u"Settings"_s, clavesColocacion[i], valores[i]);
    }

    static QRect EnPixeles(const QWidget& ventana, int x, int y, int ancho, int alto)
    {
        return {TwipsAPixelesX(ventana, x), TwipsAPixelesY(ventana, y),
                TwipsAPixelesX(ventana, ancho), TwipsAPixelesY(ventana, alto)};
    }

    // The stored texts of a placement in pixels.
    static QStringList EnTwips(const QWidget& ventana, const QRect& pixeles)
    {
        return {QString::number(PixelesATwipsX(ventana, pixeles.x())),
                QString::number(PixelesATwipsY(ventana, pixeles.y())),
                QString::number(PixelesATwipsX(ventana, pixeles.width())),
                QString::number(PixelesATwipsY(ventana, pixeles.height()))};
    }

    // Names of every menu entry a user can see, in a window of the current station.
    static std::set<QString> Visibles()
    {
        FrmPrincipal ventana(ImpresorasSistema{});
        std::set<QString> visibles;
        for (const ElementoMenu& elemento : MenusPrincipal())
            if (elemento.clase != ClaseMenu::Separador
                && ventana.Menu(elemento.nombre)->isVisible())
                visibles.insert(elemento.nombre);
        return visibles;
    }

    Registro registro;
};
