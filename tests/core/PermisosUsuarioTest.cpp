/*
 * Checks that a user's 97 permissions travel between the row in the usuario table and a
 * clsPermisosUsuario object without being lost or swapped. Two helpers give independent views of
 * the same values: Columnas reads the row directly, and Miembros reads the object through
 * TablaPermisos, both in table order, so the lists compare position by position. Tests usually
 * write a pattern with PonerColumnas, load it with ObtenerPermisos or store it with
 * GuardarPermisos, and then compare the views. A failed load must leave the object as it was, and
 * a save must leave the name and password alone.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/clsPermisosUsuario.h"
#include "core/db/Sentencia.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class PermisosUsuarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sembrar(c,
                {u"INSERT INTO usuario (Usuario, Nombre, Contrasena) VALUES "
                 "('Ana', 'Ana Núñez', 'clave-a'), ('beto', 'Beto Ruiz', 'clave-b')"_s});
    }

    // Every permission column of a user, in table order, as the server holds them.
    QList<int> Columnas(const QString& usuario)
    {
        // An empty list means the query failed or the user has no row, so it cannot be confused
        // with a row that denies everything, which gives 97 zeros.
        QList<int> valores;
        auto rs = c.Consultar(u"SELECT * FROM usuario WHERE Usuario=?"_s, {usuario});
        if (!rs || !rs->Siguiente())
            return valores;
        // Usuario, Nombre and Contrasena come first in the row, so list position 0 is result
        // column 3. toInt reads NULL as 0, so this list cannot tell a NULL permission from a
        // denied one.
        for (int i = 3; i < rs->NumeroColumnas(); ++i)
            valores.append(rs->Valor(i).toInt());
        return valores;
    }

    // Unlike Columnas, this keeps the three leading text columns, so comparing two snapshots also
    // shows a change to the name or password.
    QStringList Fila(const QString& usuario)
    {
        QStringList textos;
        auto rs = c.Consultar(u"SELECT * FROM usuario WHERE Usuario=?"_s, {usuario});
        if (rs && rs->Siguiente())
            for (const QVariant& v : rs->Fila())
                textos.append(v.toString());
        return textos;
    }

    // valor receives the position within ColumnasPermisos, starting at 0, which lets a test
    // predict each stored number from its index. The row must already exist, since this is an
    // UPDATE, and usuario goes into the SQL text between quotes, so it must contain none.
    void PonerColumnas(const QString& usuario, const std::function<int(int)>& valor)
    {
        QStringList asignaciones;
        const QStringList& columnas = clsPermisosUsuario::ColumnasPermisos();
        for (int i = 0; i < columnas.size(); ++i)
            asignaciones.append(u"`%1`=%2"_s.arg(columnas[i]).arg(valor(i)));
        Sembrar(c,
                {u"UPDATE usuario SET "_s + asignaciones.join(u',') + u" WHERE Usuario='"_s
                 + usuario + u"'"_s});
    }

    // The values come through the same Valor accessor the tests write with.
    // CadaColumnaTieneSuPropioMiembro proves that each accessor reaches a distinct member, and the
    // other comparisons depend on that.
    static QList<int> Miembros(const clsPermisosUsuario& p)
    {
        QList<int> valores;
        for (const ColumnaPermiso& columna : clsPermisosUsuario::TablaPermisos())
            valores.append(columna.Valor(p));
        return valores;
    }

    // Members are built in declaration order: c is obtained from bd and sesion is constructed from
    // it, so bd has to stay first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

TEST_F(PermisosUsuarioTest, CadaColumnaTieneSuPropioMiembro)
{
    const QList<ColumnaPermiso>& tabla = clsPermisosUsuario::TablaPermisos();
    ASSERT_EQ(tabla.size(), 97);
    ASSERT_EQ(clsPermisosUsuario::ColumnasPermisos().size(), 97);
    // One member at a time is set on a fresh object. If entries 5 and 9 shared a member, setting
    // either would put a 1 in both positions and the comparison would fail.
    for (int i = 0; i < tabla.size(); ++i) {
        SCOPED_TRACE(tabla[i].nombre);
        clsPermisosUsuario p;
        tabla[i].Valor(p) = 1;
        QList<int> esperado(97, 0);
        esperado[i] = 1;
        EXPECT_EQ(Miembros(p), esperado);
        // orden counts the row's columns from 1, so the first permission, after the three text
        // columns, has orden 4 and the last has 100.
        EXPECT_EQ(tabla[i].orden, i + 4);
    }
}

TEST_F(PermisosUsuarioTest, LosMiembrosLlevanElNombreDeSuColumna)
{
    // The values run from 100 to 196: all distinct, none zero and all within a quint8, so a member
    // loaded from the wrong column shows a wrong number.
    PonerColumnas(u"Ana"_s, [](int i) { return i + 100; });
    clsPermisosUsuario p;
    ASSERT_TRUE(p.ObtenerPermisos(u"Ana"_s));
    EXPECT_EQ(p.Usuario, u"Ana"_s);
    EXPECT_EQ(p.Nombre, u"Ana Núñez"_s);

    const QList<int> columnas = Columnas(u"Ana"_s);
    const QStringList& nombres = clsPermisosUsuario::ColumnasPermisos();
    const struct
    {
        const char* columna;
        quint8 valor;
    } casos[] = {
        {"Configuraciones", p.Configuraciones},
        {"AdministrarFolios", p.AdministrarFolios},
        {"CotizacionCrear", p.Cotizacion.Crear},
        {"FacturaCancelar", p.Factura.Cancelar},
        {"NotaCreditoConsultar", p.NotaCredito.Consultar},
        {"SaldoExcedente", p.SaldoExcedente},
        {"ModificarDescuentos", p.ModificarDescuentos},
        {"RequisicionCrear", p.Requisicion.Crear},
        {"EntregaModificar", p.Entrega.Modificar},
        {"SaldoaFavorConsultar", p.SaldoaFavor.Consultar},
        {"PagoCancelar", p.Pago.Cancelar},
        {"CorteCajaCrear", p.CorteCaja.Crear},
        {"CorteCajaReimprimir", p.CorteCaja.Reimprimir},
        {"ProductoEliminar", p.Producto.Eliminar},
        {"GrupoModificar", p.Grupo.Modificar},
        {"CondicionEliminar", p.Condicion.Eliminar},
    };
    // The index comes from the column's name, not from TablaPermisos, so this catches an entry
    // whose name and member do not belong together even when the order is consistent.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.columna);
        const qsizetype i = nombres.indexOf(QString::fromUtf8(caso.columna));
        ASSERT_GE(i, 0);
        EXPECT_EQ(caso.valor, columnas[i]);
    }
    // Flags without a column are never loaded.
    for (const quint8 sinColumna :
         {p.CorteCaja.Modificar, p.CorteCaja.Cancelar, p.CorteCaja.Eliminar, p.Factura.Reimprimir,
          p.Factura.Eliminar, p.Cobro.Eliminar, p.Producto.Cancelar, p.Condicion.Reimprimir})
        EXPECT_EQ(sinColumna, 0);
}

TEST_F(PermisosUsuarioTest, Los97ValoresVanYVuelven)
{
    clsPermisosUsuario nuevo;
    ASSERT_TRUE(nuevo.ObtenerPermisos(u"beto"_s));
    EXPECT_EQ(Miembros(nuevo), QList<int>(97, 0)); // a row made with only its names

    // 37 is odd, so the 97 results modulo 256 do not repeat, and they spread over the byte range:
    // index 0 gives 11, index 6 gives 233 and index 7 wraps from 270 to 14.
    PonerColumnas(u"Ana"_s, [](int i) { return (i * 37 + 11) % 256; });
    clsPermisosUsuario p;
    ASSERT_TRUE(p.ObtenerPermisos(u"Ana"_s));
    EXPECT_EQ(Miembros(p), Columnas(u"Ana"_s));

    const QList<ColumnaPermiso>& tabla = clsPermisosUsuario::TablaPermisos();
    // These values fall from 255 to 159, so the save is tested with the largest number a member
    // can hold.
    for (int i = 0; i < tabla.size(); ++i)
        tabla[i].Valor(p) = quint8(255 - i);
    const QStringList antes = Fila(u"Ana"_s);
    ASSERT_TRUE(p.GuardarPermisos(u"Ana"_s));

    QList<int> esperado;
    for (int i = 0; i < tabla.size(); ++i)
        esperado.append(255 - i);
    EXPECT_EQ(Columnas(u"Ana"_s), esperado);
    EXPECT_EQ(Fila(u"Ana"_s).mid(0, 3), antes.mid(0, 3)); // name and password untouched
    clsPermisosUsuario otra;
    ASSERT_TRUE(otra.ObtenerPermisos(u"Ana"_s));
    EXPECT_EQ(Miembros(otra), esperado);
}

// A load or save that reduced the flags to yes or no would bring back 1 here instead of 2.
TEST_F(PermisosUsuarioTest, UnTresEstadosEnDosSigueEnDos)
{
    clsPermisosUsuario p;
    ASSERT_TRUE(p.ObtenerPermisos(u"beto"_s));
    p.NotaVencida = 2;
    p.Existencias = 2;
    p.Reportes = 2;
    p.Factura.Crear = 2; // a check box column holding 2 still grants
    ASSERT_TRUE(p.GuardarPermisos(u"beto"_s));
    clsPermisosUsuario otra;
    ASSERT_TRUE(otra.ObtenerPermisos(u"beto"_s));
    EXPECT_EQ(otra.NotaVencida, 2);
    EXPECT_EQ(otra.Existencias, 2);
    EXPECT_EQ(otra.Reportes, 2);
    EXPECT_EQ(otra.Factura.Crear, 2);
}

TEST_F(PermisosUsuarioTest, ElNombreSeEncuentraConOtrasMayusculas)
{
    PonerColumnas(u"Ana"_s, [](int) { return 1; });
    for (const QString& nombre : {u"ANA"_s, u"ana"_s, u"aNa"_s}) {
        SCOPED_TRACE(nombre);
        clsPermisosUsuario p;
        ASSERT_TRUE(p.ObtenerPermisos(nombre));
        EXPECT_EQ(p.Usuario, u"Ana"_s); // as stored
        EXPECT_EQ(Miembros(p), QList<int>(97, 1));
    }
}

TEST_F(PermisosUsuarioTest, UnUsuarioQueNoEstaNoSeTomaPorPermitido)
{
    clsPermisosUsuario nuevo;
    EXPECT_FALSE(nuevo.ObtenerPermisos(u"nadie"_s));
    EXPECT_TRUE(nuevo.Usuario.isEmpty());
    EXPECT_TRUE(nuevo.Nombre.isEmpty());
    EXPECT_EQ(Miembros(nuevo), QList<int>(97, 0));

    // The unsaved change to Costos shows that the failed load neither clears the object nor reads
    // beto's row again.
    clsPermisosUsuario cargado;
    ASSERT_TRUE(cargado.ObtenerPermisos(u"beto"_s));
    cargado.Costos = 1;
    EXPECT_FALSE(cargado.ObtenerPermisos(u"nadie"_s));
    EXPECT_EQ(cargado.Usuario, u"beto"_s);
    EXPECT_EQ(cargado.Costos, 1);
}

// Converted to a quint8 without a range check, 256 would become 0 and -1 would become 255, which
// would grant a permission. The NULL in the last column checks that nothing is assigned before the
// whole row has been read.
TEST_F(PermisosUsuarioTest, UnValorIlegibleHaceFallarLaCargaSinTocarElRegistro)
{
    const struct
    {
        const char* nombre;
        QString asignacion;
    } casos[] = {
        {"NULL name", u"Nombre=NULL"_s},
        {"NULL first permission", u"Configuraciones=NULL"_s},
        {"NULL last permission", u"CondicionEliminar=NULL"_s},
        {"above 255", u"FacturaCrear=256"_s},
        {"negative", u"Costos=-1"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        PonerColumnas(u"Ana"_s, [](int) { return 1; });
        // The name is restored first because the first case leaves it NULL. MySQL applies the
        // assignments of a single-table UPDATE from left to right, so in that case the later
        // Nombre=NULL wins.
        Sembrar(c,
                {u"UPDATE usuario SET Nombre='Ana Núñez', "_s + caso.asignacion
                 + u" WHERE Usuario='Ana'"_s});
        clsPermisosUsuario p;
        p.Usuario = u"antes"_s;
        EXPECT_FALSE(p.ObtenerPermisos(u"Ana"_s));
        EXPECT_EQ(p.Usuario, u"antes"_s);
        EXPECT_TRUE(p.Nombre.isEmpty());
        EXPECT_EQ(Miembros(p), QList<int>(97, 0));
    }
}

TEST_F(PermisosUsuarioTest, GuardarBajoOtroNombreCopiaSoloLosPermisos)
{
    PonerColumnas(u"beto"_s, [](int i) { return i % 3; });
    clsPermisosUsuario deBeto;
    ASSERT_TRUE(deBeto.ObtenerPermisos(u"beto"_s));
    const QStringList ana = Fila(u"Ana"_s);
    const QStringList beto = Fila(u"beto"_s);

    // The argument selects the row to write, not the Usuario held in the object, which is still
    // beto.
    ASSERT_TRUE(deBeto.GuardarPermisos(u"Ana"_s));
    EXPECT_EQ(Columnas(u"Ana"_s), Columnas(u"beto"_s));
    EXPECT_EQ(Fila(u"Ana"_s).mid(0, 3), ana.mid(0, 3));
    EXPECT_EQ(Fila(u"beto"_s), beto);

    // A name without a row: nothing changes and nothing is shown.
    DialogosGuionados guion;
    // Saving to a name without a row still returns true, so callers cannot use the result to learn
    // whether the user exists. The count of 2 shows that no row was inserted.
    EXPECT_TRUE(deBeto.GuardarPermisos(u"nadie"_s));
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM usuario"_s).toInt(), 2);
}

// The match is on the whole name and is case-sensitive. FacturaReimprimir is refused although the
// object has such a member, because no column stores it.
TEST_F(PermisosUsuarioTest, SoloUnNombreDeLaTablaEsColumnaDePermiso)
{
    const struct
    {
        const char* columna;
        bool valida;
    } casos[] = {
        {"FacturaCrear", true},       {"CondicionEliminar", true},
        {"Configuraciones", true},    {"facturacrear", false},
        {"Usuario", false},           {"Contrasena", false},
        {"FacturaReimprimir", false}, {"", false},
        {"FacturaCrear`,(1", false},  {"FacturaCrear ", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.columna);
        EXPECT_EQ(clsPermisosUsuario::EsColumnaPermiso(QString::fromUtf8(caso.columna)),
                  caso.valida);
    }
}

} // namespace
