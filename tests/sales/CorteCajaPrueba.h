/*
 * Holds what the closing tests share: a fixture with a test database, a session and a cash drawer,
 * and a helper that answers the tender dialog. SetUp writes the settings, loads them with
 * CargarDatos and makes the station till 1. A test then adds the period and its collections with
 * Periodo and Cobros as it needs them, runs the code, and reads the result back with Cortes or
 * Cajon. Rows are seeded and read through the fixture's own connection c.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/CajonDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

/// The tender dialog, when it shows next, gets `efectivo` in its cash box and is accepted.
inline void AceptarCajaCon(const QString& efectivo)
{
    // Call this before the click that opens the dialog: a modal dialog holds up the click until it
    // closes, so the queued function has to run inside the dialog's own event loop.
    QTimer::singleShot(0, [efectivo] {
        auto* d = qobject_cast<FrmFormaPago*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->Campo(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->Campo(0), efectivo);
        // Takes the focus out of the cash box so that it is left before the dialog is accepted.
        // The cancel button is focused but not pressed.
        d->Cancelar()->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(d->Aceptar(), Qt::LeftButton);
    });
}

inline clsPermisosUsuario Cajero(quint8 reimprimir)
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.CorteCaja.Crear = 1;
    usuario.CorteCaja.Reimprimir = reimprimir;
    return usuario;
}

// Till 1's period 5 with its collections: 9 before it, 10 to 12 in it, 13 of till 2.
class CorteCajaTest : public ::testing::Test
{
protected:
    explicit CorteCajaTest(quint8 reimprimir = 1)
        : sesion(bd, Cajero(reimprimir))
    { }

    void SetUp() override
    {
        // The settings go in before CargarDatos reads them. Old rows are deleted first so no
        // setting is there twice, and the activity log is emptied so a test finds just the entries
        // it caused.
        Sembrar(c,
                {u"DELETE FROM dato WHERE Dato IN ('Dolar', 'DecMoneda', 'ImpresoraCajon')"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('Dolar', '17.5'), "
                 "('DecMoneda', '2'), ('ImpresoraCajon', 'LPT1')"_s,
                 u"DELETE FROM cortecaja"_s, u"DELETE FROM cobro"_s,
                 u"DELETE FROM registroactividad"_s});
        CargarDatos();
        ASSERT_EQ(modModulo::DecMoneda, 2);
        modModulo::Estacion.CajaEstacion = u"1"_s;
        modModulo::Estacion.CodigoCajon = 1;
        ASSERT_TRUE(cajon.Preparar());
    }

    // The row is open (CorteRealizado 0) and starts at collection 10. Both cash columns begin at
    // 500, so a closing that leaves another amount shows up in ActualEnCaja.
    void Periodo(double tipoCambio = 17.5, double gastos = 100)
    {
        Sembrar(c,
                {u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado, IdCobroInicial, "
                 "TipoCambio, GastosEnCaja, AnteriorEnCaja, ActualEnCaja) "
                 "VALUES (5, 1, 0, 10, %1, %2, 500, 500)"_s.arg(tipoCambio)
                     .arg(gastos)});
    }

    void Cobros()
    {
        // Collection 10 is a sale of 320 paid with 500, so 180 went back as change. Collection 12
        // is 10 dollars for 175, at 17.5. The 50 of number 9 and the 999 of number 13 would spoil
        // the sums if they were let in.
        Sembrar(c,
                {u"INSERT INTO cobro (No, Caja_cobro, Cantidad_cobro, Efectivo_cobro, "
                 "Tarjeta_cobro, Dolar_cobro) VALUES (9, '1', 50, 50, 0, 0), "
                 "(10, '1', 320, 500, 0, 0), (11, '1', 200, 0, 200, 0), "
                 "(12, '1', 175, 0, 0, 10), (13, '2', 999, 999, 0, 0)"_s});
    }

    QByteArray Cajon() const { return cajon.Enviado(); }

    std::vector<std::string> Cortes()
    {
        return Filas(c,
                     u"SELECT Id, NumeroCaja, CorteRealizado, IdCobroInicial, AnteriorEnCaja, "
                     "ActualEnCaja, TipoCambio FROM cortecaja ORDER BY Id"_s);
    }

    // The order of these members matters: the session is built from the database, so bd comes
    // first and is destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion;
    CajonDePrueba cajon;
};

inline const QByteArray patada = "1b700064640d0a";
