/*
 * Covers replacing a catalogue record that is about to be deleted, in two halves. FrmEliminar
 * takes its mode from `EstadoDialogo` and the old record from `ParametroDialogo1`, then leaves 1
 * and the choice in the globals, or 0, without moving a reference. `Sustitucion::MoverReferencias`
 * rewrites the columns that belong to a mode, inside a transaction opened by its caller. The tests
 * judge both by counting, over nineteen columns, the rows that name the old record and those that
 * name the new one.
 */
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/Modal.h"
#include "options/FrmEliminar.h"
#include "options/RegistroOpciones.h"
#include "options/Sustitucion.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString sinEleccion =
    u"Debes elegir una opción para sustituir el elemento que deseas eliminar."_s;

// Every column that names a catalogue record, whichever the mode.
const QStringList columnas{
    u"cliente.CondPago"_s,
    u"cliente.Vendedor"_s,
    u"cliente.Ruta"_s,
    u"proveedor.Cond_pago_proveedor"_s,
    u"documento.Condicion_Pago"_s,
    u"documento.Vendedor_documento"_s,
    u"documento.Ruta_cliente"_s,
    u"documento.Usuario_documento"_s,
    u"documentoventa.Condicion_Pago"_s,
    u"documentoventa.Vendedor_documento"_s,
    u"documentoventa.Ruta_cliente"_s,
    u"documentoventa.Usuario_documento"_s,
    u"documentocompra.Condicion_Pago"_s,
    u"documentocompra.Vendedor_documento"_s,
    u"documentocompra.Ruta_cliente"_s,
    u"documentocompra.Usuario_documento"_s,
    u"cortecaja.UsuarioCorte"_s,
    u"cobro.Usuario_cobro"_s,
    u"pago.Usuario_pago"_s,
};

class FrmEliminarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistrarVentanasOpciones();
        // Two rows of every table: one naming the record being deleted, one another record.
        for (const QString& codigo : {u"Norte"_s, u"Otro"_s}) {
            // The row naming Otro exposes an update without its condition: the count for Sur would
            // be 2 instead of 1.
            Sembrar(c,
                    {u"INSERT INTO cliente (Codigo_cliente, CondPago, Vendedor, Ruta) "
                     "VALUES ('C-%1', '%1', '%1', '%1')"_s.arg(codigo),
                     u"INSERT INTO proveedor (Codigo_proveedor, Cond_pago_proveedor) "
                     "VALUES ('P-%1', '%1')"_s.arg(codigo),
                     u"INSERT INTO cortecaja (UsuarioCorte) VALUES ('%1')"_s.arg(codigo),
                     u"INSERT INTO cobro (Usuario_cobro) VALUES ('%1')"_s.arg(codigo),
                     u"INSERT INTO pago (Usuario_pago) VALUES ('%1')"_s.arg(codigo)});
            for (const QString& tabla : {u"documento"_s, u"documentoventa"_s, u"documentocompra"_s})
                Sembrar(c,
                        {u"INSERT INTO %1 (Folio_Documento, Condicion_Pago, "
                         "Vendedor_documento, Ruta_cliente, Usuario_documento) "
                         "VALUES ('F-%2', '%2', '%2', '%2', '%2')"_s.arg(tabla, codigo)});
        }
        // Sur is added to the catalogues only and no seeded row refers to it, so any reference to
        // Sur counted later was put there by a move.
        for (const QString& codigo : {u"Norte"_s, u"Sur"_s, u"Otro"_s})
            Sembrar(c,
                    {u"INSERT INTO ruta (Nombre_ruta) VALUES ('%1')"_s.arg(codigo),
                     u"INSERT INTO condpago (Codigo_cond) VALUES ('%1')"_s.arg(codigo),
                     u"INSERT INTO vendedor (Codigo_Vendedor) VALUES ('%1')"_s.arg(codigo),
                     u"INSERT INTO usuario (Usuario, Nombre) VALUES ('%1', '')"_s.arg(codigo),
                     u"INSERT INTO producto (Codigo_producto) VALUES ('%1')"_s.arg(codigo)});
    }

    // How many rows of each column name "Norte" and how many "Sur".
    std::map<std::string, std::string> Referencias()
    {
        std::map<std::string, std::string> cuentas;
        for (const QString& columna : columnas) {
            const QStringList partes = columna.split(u'.');
            // A comparison is 1 or 0 in MySQL, so each SUM counts the matching rows. `Filas` joins
            // the two with a bar: a seeded column reads "1 | 0", a moved one "0 | 1".
            cuentas[columna.toStdString()] =
                Filas(c,
                      u"SELECT SUM(%2='Norte'), SUM(%2='Sur') FROM %1"_s.arg(partes[0], partes[1]))
                    .at(0);
        }
        return cuentas;
    }

    // Every reference moved to "Sur" back on "Norte".
    void Restablecer()
    {
        // Safe to run blindly over all columns, because a row naming Sur can only have come from
        // Norte. Rows naming Otro are left alone.
        for (const QString& columna : columnas) {
            const QStringList partes = columna.split(u'.');
            Sembrar(c, {u"UPDATE %1 SET %2='Norte' WHERE %2='Sur'"_s.arg(partes[0], partes[1])});
        }
    }

    // Opens the dialog in `modo` for `viejo` through the registry, runs `accion` on it, and
    // gives `EstadoDialogo` afterwards.
    int Abrir(int modo, const QString& viejo, std::function<void(FrmEliminar&)> accion)
    {
        // The registry opens a window by name alone, so the arguments travel in globals. The
        // dialog overwrites `EstadoDialogo` with its result, which is why the mode is set again
        // for each opening.
        modModulo::EstadoDialogo = modo;
        modModulo::ParametroDialogo1 = viejo;
        // Armed before opening, since `Abrir` on the registry does not return until the action has
        // closed the dialog.
        CuandoSeMuestre<FrmEliminar>(std::move(accion));
        EXPECT_TRUE(RegistroVentanas::Abrir(u"FrmEliminar"_s));
        return modModulo::EstadoDialogo;
    }

    static QStringList Entradas(const FrmEliminar& v)
    {
        QStringList entradas;
        for (int i = 0; i < v.Combo1->count(); ++i)
            entradas.append(v.Combo1->itemText(i));
        // Sorted so that the comparisons do not depend on the order in which the dialog lists its
        // entries.
        entradas.sort();
        return entradas;
    }

    static void Elegir(FrmEliminar& v, const QString& texto)
    {
        // A text that is not listed gives index -1 and leaves nothing chosen; accepting then warns
        // and keeps the dialog open.
        v.Combo1->setCurrentIndex(v.Combo1->findText(texto));
        v.CmdAceptar->click();
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

TEST_F(FrmEliminarTest, CadaModoDevuelveLaEleccionSinEscribir)
{
    const auto antes = Referencias();
    // Mode 12 is left out because its entries come from `dato` instead of a catalogue; it has its
    // own test below.
    for (const int modo : {11, 16, 17, 19, 20}) {
        SCOPED_TRACE(modo);
        DialogosGuionados dialogos;
        // Reset on each pass, so that "Sur" afterwards cannot be left over from the previous mode.
        modModulo::ParametroDialogo2 = u"sin tocar"_s;
        QStringList ofrecidas;
        const int estado = Abrir(modo, u"Norte"_s, [&](FrmEliminar& v) {
            ofrecidas = Entradas(v);
            Elegir(v, u"Sur"_s);
        });
        EXPECT_EQ(estado, 1);
        // The record being deleted is no substitute.
        EXPECT_EQ(ofrecidas, (QStringList{u"Otro"_s, u"Sur"_s}));
        EXPECT_EQ(modModulo::ParametroDialogo1, u"Norte"_s);
        EXPECT_EQ(modModulo::ParametroDialogo2, u"Sur"_s);
        // The opener moves the references, with its deletion.
        EXPECT_EQ(Referencias(), antes);
        EXPECT_TRUE(dialogos.Vistos().empty());
    }
}

TEST_F(FrmEliminarTest, CadaModoMueveSoloSusReferencias)
{
    // `movidas` lists the columns that must change, and all others must stay. Mode 19, for
    // example, moves the route in cliente and documento, while the `Ruta_cliente` of
    // documentoventa and documentocompra is expected to keep Norte.
    const struct
    {
        int modo;
        QStringList movidas;
    } casos[]{
        {19, {u"cliente.Ruta"_s, u"documento.Ruta_cliente"_s}},
        {16,
         {u"cliente.CondPago"_s, u"proveedor.Cond_pago_proveedor"_s, u"documento.Condicion_Pago"_s,
          u"documentoventa.Condicion_Pago"_s, u"documentocompra.Condicion_Pago"_s}},
        {17,
         {u"cliente.Vendedor"_s, u"documento.Vendedor_documento"_s,
          u"documentoventa.Vendedor_documento"_s, u"documentocompra.Vendedor_documento"_s}},
        {20,
         {u"cortecaja.UsuarioCorte"_s, u"cobro.Usuario_cobro"_s, u"pago.Usuario_pago"_s,
          u"documento.Usuario_documento"_s, u"documentoventa.Usuario_documento"_s,
          u"documentocompra.Usuario_documento"_s}},
        {11, {}},
        {12, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        // Undoes the moves of the previous mode. A fatal failure inside the helper would not stop
        // this test by itself, and the counts below would then mean nothing.
        ASSERT_NO_FATAL_FAILURE(Restablecer());
        DialogosGuionados dialogos;
        // The new record comes before the old one in the arguments. Swapped, the call would look
        // for Sur, find no rows and change nothing.
        EXPECT_TRUE(EjecutarEnTransaccion(*modModulo::Conexion, [&] {
            return Sustitucion::MoverReferencias(caso.modo, u"Sur"_s, u"Norte"_s);
        }));
        for (const auto& [columna, cuenta] : Referencias()) {
            SCOPED_TRACE(columna);
            const bool movida = caso.movidas.contains(QString::fromStdString(columna));
            // Modes 11 and 12 have no columns of their own, so all nineteen stay at "1 | 0" and
            // the call still succeeds.
            EXPECT_EQ(cuenta, movida ? "0 | 1" : "1 | 0");
        }
        EXPECT_TRUE(dialogos.Vistos().empty());
    }
}

TEST_F(FrmEliminarTest, ElAlmacenSeDevuelveSinTocarTablas)
{
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato LIKE 'Almacen%'"_s,
             u"INSERT INTO dato (Dato, Valor) VALUES ('Almacen01', 'Central'), "
             "('Almacen02', 'Bodega Sur'), ('Precio', 'Norte')"_s});
    const auto antes = Referencias();
    QStringList ofrecidas;
    // No old record is given, so both warehouses are offered. The Precio row is not, because its
    // key does not begin with Almacen.
    const int estado = Abrir(12, QString(), [&](FrmEliminar& v) {
        ofrecidas = Entradas(v);
        Elegir(v, u"Bodega Sur"_s);
    });
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(ofrecidas, (QStringList{u"Bodega Sur"_s, u"Central"_s}));
    // The code returned is what follows "Almacen" in the key: Bodega Sur is stored under
    // Almacen02, which gives "02".
    EXPECT_EQ(modModulo::ParametroDialogo1, u"02"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"Bodega Sur"_s);
    EXPECT_EQ(Referencias(), antes);
}

TEST_F(FrmEliminarTest, SinEleccionAvisaYSigueAbierto)
{
    const auto antes = Referencias();
    // One scripted reply for each of the two warnings.
    DialogosGuionados dialogos{Respuesta::Aceptar, Respuesta::Aceptar};
    const int estado = Abrir(19, u"Norte"_s, [&](FrmEliminar& v) {
        v.CmdAceptar->click(); // nothing chosen
        EXPECT_TRUE(v.isVisible());
        v.Combo1->setEditText(u"Norte"_s); // typed, and not offered
        v.CmdAceptar->click();
        EXPECT_TRUE(v.isVisible());
        // Neither warning closes the dialog, so the action has to cancel it; otherwise `Abrir`
        // would stay blocked until the five-second watch rejected the window.
        v.CmdCancelar->click();
    });
    EXPECT_EQ(estado, 0);
    ASSERT_EQ(dialogos.Vistos().size(), 2u);
    for (const auto& visto : dialogos.Vistos()) {
        EXPECT_EQ(visto.texto, sinEleccion);
        EXPECT_EQ(visto.titulo, u"Aviso"_s);
        EXPECT_EQ(visto.icono, Icono::Critico);
    }
    EXPECT_EQ(Referencias(), antes);
}

TEST_F(FrmEliminarTest, ElUnicoRegistroNoTieneSustituto)
{
    // Norte is now the only route, and the record being deleted is not offered, so the list is
    // empty.
    Sembrar(c, {u"DELETE FROM ruta WHERE Nombre_ruta<>'Norte'"_s});
    DialogosGuionados dialogos{Respuesta::Aceptar};
    const int estado = Abrir(19, u"Norte"_s, [&](FrmEliminar& v) {
        EXPECT_EQ(v.Combo1->count(), 0);
        v.CmdAceptar->click();
        // Closes through `reject` instead of the cancel button, and the state must be 0 here as
        // well.
        v.reject();
    });
    EXPECT_EQ(estado, 0);
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(dialogos.Vistos()[0].texto, sinEleccion);
}

TEST_F(FrmEliminarTest, UnaFallaDeshaceLasSentenciasAnteriores)
{
    // The third statement of a user's replacement fails.
    Sembrar(c,
            {u"CREATE TRIGGER falla_pago BEFORE UPDATE ON pago FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla de prueba'"_s});
    const auto antes = Referencias();
    DialogosGuionados dialogos;
    // Cortecaja and cobro have already been updated when pago fails. Equal counts before and after
    // show that those two went back to Norte.
    EXPECT_FALSE(EjecutarEnTransaccion(*modModulo::Conexion, [&] {
        return Sustitucion::MoverReferencias(20, u"Sur"_s, u"Norte"_s);
    }));
    EXPECT_EQ(Referencias(), antes);
    // The failure is reported by the false result alone, so telling the user is up to the caller.
    EXPECT_TRUE(dialogos.Vistos().empty());
}

} // namespace
