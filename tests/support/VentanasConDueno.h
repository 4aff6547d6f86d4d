#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"

/// A main window installed as `Servicio<MarcoPrincipal>` while it lives; no child windows.
class MarcoDePrueba : public QWidget, public MarcoPrincipal
{
public:
    MarcoDePrueba() { Servicio<MarcoPrincipal>::Instalar(this); }
    ~MarcoDePrueba() override { Servicio<MarcoPrincipal>::Instalar(nullptr); }

    void AgregarHija(QWidget*) override { }
    QWidget* HijaActiva() const override { return nullptr; }
    QList<QWidget*> Hijas() const override { return {}; }
    void ActivarHija(QWidget*) override { }
};

/// A window as a row of a table: its name, how it is made (with the owner given, or nullptr),
/// and its kind.
struct VentanaConDueno
{
    const char* nombre;
    std::function<std::unique_ptr<QWidget>(QWidget* dueno)> crear;
    Qt::WindowType tipo = Qt::Dialog;
};

/// The plain way to make a window of the table: its constructor with the owner.
template <typename Ventana> std::unique_ptr<QWidget> CrearVentana(QWidget* dueno)
{
    return std::make_unique<Ventana>(dueno);
}

/// `caso` made with `dado` belongs to `dueno`: a window of its kind (so no task-bar entry)
/// whose shown native window is transient for the owner's.
inline void ComprobarVentanaConDueno(const VentanaConDueno& caso, QWidget* dado, QWidget& dueno)
{
    const std::unique_ptr<QWidget> ventana = caso.crear(dado);
    ASSERT_TRUE(ventana);
    EXPECT_EQ(ventana->parentWidget(), &dueno);
    EXPECT_TRUE(ventana->isWindow());
    EXPECT_EQ(ventana->windowType(), caso.tipo);
    ventana->show();
    ASSERT_NE(ventana->windowHandle(), nullptr);
    EXPECT_EQ(ventana->windowHandle()->transientParent(), dueno.windowHandle());
    ventana->hide();
}

/// Each window belongs to the owner it is made with, and to the shown main window when made
/// without one.
inline void ComprobarVentanasConDueno(const std::vector<VentanaConDueno>& ventanas)
{
    QWidget otro;
    MarcoDePrueba principal;
    otro.show();
    principal.show();
    for (const VentanaConDueno& caso : ventanas) {
        SCOPED_TRACE(caso.nombre);
        {
            SCOPED_TRACE("con dueño");
            ComprobarVentanaConDueno(caso, &otro, otro);
        }
        SCOPED_TRACE("sin dueño, bajo la principal");
        ComprobarVentanaConDueno(caso, nullptr, principal);
    }
}
