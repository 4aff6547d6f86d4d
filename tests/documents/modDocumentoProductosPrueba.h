/*
 * Shared fixture for the tests of saving document lines. A test seeds products, warehouse stock
 * and grouping data with direct SQL, captures lines in `documentoaux` under a set number, and
 * saves that set through `modDocumentoProductos` inside a transaction. The same set can then be
 * edited and saved again under the same folio, which is how the tests tell a first save from a
 * correction. Results are read back from the database, either as one counter or as a text snapshot
 * of them all.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "documents/modDocumentoProductos.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

// The mode decides which counter a sale moves: 0 and 2 take from `Existencias_producto`, 1 takes
// from `Verificador_producto`. Entries and exits through a warehouse follow other rules, so a test
// must not assume the sale's counter there.
inline constexpr quint8 modoExistencias = 0;
inline constexpr quint8 modoVerificador = 1;
inline constexpr quint8 modoAmbos = 2;

inline const char* NombreModo(quint8 modo)
{
    return modo == modoExistencias ? "Existencias"
        : modo == modoVerificador  ? "Verificador"
                                   : "Ambos";
}

class AplicarLineasTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, and both `c` and `sesion` are made from `bd`, so
    // `bd` has to stay first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    int m_ultimoSet = 100;

    void SetUp() override
    {
        Sembrar(c,
                {u"ALTER TABLE almacen ADD Almacen02 double default 0"_s,
                 u"INSERT INTO dato VALUES ('Almacen02','Bodega','Texto')"_s});
    }

    // The ASSERT macros in these helpers return from the helper only. After a failed insert the
    // test is marked as failed but goes on running, so later mismatches may be just a consequence.
    void Producto(const QString& codigo, double existencias,
                  const QString& categoria = u"Producto"_s, double verificador = 0)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                               "Existencias_producto,Verificador_producto,Categoria_producto,"
                               "Costo_promedio_producto,Iva_producto,Ieps_producto) "
                               "VALUES (?,?,?,?,?,0,'16','0')"_s,
                               {codigo, codigo, existencias, verificador, categoria}))
            << c.UltimoError().Mensaje;
    }

    void Almacen(const QString& codigo, double cantidad)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO almacen (Codigo,Almacen02) VALUES (?,?)"_s,
                               {codigo, cantidad}));
    }

    QString NuevoSet() { return QString::number(++m_ultimoSet); }

    // `actualizados` is the quantity already applied to stock; 0 stands for a freshly captured
    // line. `Importe` is derived as quantity times price, so 5 at the default price gives 50.
    void Linea(const QString& set, const QString& tipo, const QString& codigo, double cantidad,
               double precio = 10, double actualizados = 0)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                               "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                               "VALUES (?,?,?,?,?,?,?,?,'caja1')"_s,
                               {codigo, codigo, cantidad, precio, cantidad * precio, actualizados,
                                set.toLongLong(), tipo}))
            << c.UltimoError().Mensaje;
    }

    void CambiarCantidad(const QString& set, const QString& codigo, double cantidad)
    {
        ASSERT_TRUE(
            c.Ejecutar(u"UPDATE documentoaux SET Cantidad=? WHERE FolioTabla=? AND Codigo=?"_s,
                       {cantidad, set.toLongLong(), codigo}));
    }

    void QuitarLineas(const QString& set, const QString& codigo)
    {
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM documentoaux WHERE FolioTabla=? AND Codigo=?"_s,
                               {set.toLongLong(), codigo}));
    }

    // Builds a new `modDocumentoProductos` for each save, so a second save can learn what was
    // applied before only from the database. A false result from the work or from the transaction
    // comes back as false, which lets tests expect a refusal.
    bool Guardar(quint8 modo, const QString& folio, const QString& tipo, const QString& set,
                 const QString& almacen = QString(), quint8 aplicar = 1, bool conImpuestos = true,
                 const QString& regIeps = u"NA"_s)
    {
        modDocumentoProductos lineas(c, modo, 2);
        return bool(EjecutarEnTransaccion(c, [&] {
            return lineas.AplicarLineasDocumento(folio, tipo, aplicar, conImpuestos, set, almacen,
                                                 regIeps);
        }));
    }

    double Numero(const QString& sql, const QVariantList& valores = {})
    {
        const Escalar valor = c.ConsultarEscalar(sql, valores);
        EXPECT_TRUE(valor.Leido()) << sql;
        return valor.valor.toDouble();
    }

    double Existencias(const QString& codigo)
    {
        return Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto=?"_s,
                      {codigo});
    }
    double Verificador(const QString& codigo)
    {
        return Numero(u"SELECT Verificador_producto FROM producto WHERE Codigo_producto=?"_s,
                      {codigo});
    }
    double Almacen02(const QString& codigo)
    {
        return Numero(u"SELECT Almacen02 FROM almacen WHERE Codigo=?"_s, {codigo});
    }
    /// The counter the mode moves on a document that is not a warehouse document.
    double Contador(quint8 modo, const QString& codigo)
    {
        return modo == modoVerificador ? Verificador(codigo) : Existencias(codigo);
    }

    /// Every counter of products, warehouse columns and element stock, one text per row.
    std::vector<std::string> Contadores()
    {
        // Rows come back as text in a fixed order, so two snapshots can be compared with a plain
        // equality. The prefix added below keeps a warehouse row from being mistaken for a product
        // row with the same code.
        std::vector<std::string> filas =
            Filas(c,
                  u"SELECT Codigo_producto,Existencias_producto,Verificador_producto FROM producto "
                  "ORDER BY Codigo_producto"_s);
        for (const std::string& fila :
             Filas(c, u"SELECT Codigo,Almacen02 FROM almacen ORDER BY Codigo"_s))
            filas.push_back("almacen " + fila);
        return filas;
    }
};
