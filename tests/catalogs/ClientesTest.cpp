/*
 * Exercises the customer and supplier catalogues against a real database, without any window.
 * `Clientes` and `Proveedores` read and write the rows, while `ReglasCliente` wraps the customer
 * writes in checks, a confirmation and a notice handed back to the caller. Rows are seeded and
 * read back through `c`, while the code being tested works on the program's global connection.
 * Dialogs are answered from a script that also records them, so a test can tell which question was
 * asked, or that none was. Another station is played by writing through `c` at a chosen moment,
 * such as between a record's reading and its saving.
 */
#include <functional>

#include <gtest/gtest.h>

#include "catalogs/Clientes.h"
#include "catalogs/Proveedores.h"
#include "catalogs/ReglasCliente.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/AnchosColumnas.h"
#include "core/modModulo.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// A test user with the three customer rights the rules ask for. `SinPermisoNadaCambia` takes them
// away again to reach the refusals.
clsPermisosUsuario ConPermisos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Cliente.Crear = 1;
    usuario.Cliente.Modificar = 1;
    usuario.Cliente.Eliminar = 1;
    return usuario;
}

// Answers as scripted, running `antes` first when a question is asked: what another station
// does while the user reads it.
class DialogosConPausa : public DialogosGuionados
{
public:
    using DialogosGuionados::DialogosGuionados;
    // Empty means that the class behaves as its base. It is used up by the first Yes/No question.
    std::function<void()> antes;

    // The hook runs before the answer is returned, so the rule has already done its first checks
    // but has not written yet. That is the gap in which another station can change the data.
    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                      std::optional<Respuesta> porDefecto) override
    {
        // Only a Yes/No box triggers the hook; a plain notice leaves it waiting. `std::exchange`
        // empties the member before the call, so a second question cannot run it again.
        if (antes && botones == Botones::SiNo)
            std::exchange(antes, nullptr)();
        return DialogosGuionados::Mensaje(texto, botones, icono, titulo, porDefecto);
    }
};

// The smallest record the tests need. The other fields keep their defaults, and some tests rely on
// those: a status left alone is stored as -1.
DatosCliente Cliente(const QString& codigo, const QString& nombre)
{
    DatosCliente d;
    d.Codigo_cliente = codigo;
    d.Nombre_cliente = nombre;
    return d;
}

// Number of SELECT statements this connection has run so far. The counter belongs to the session,
// so reads made through another connection do not disturb it, and SHOW is counted apart from
// SELECT. Use the difference of two readings, since the absolute value includes everything run
// before.
qlonglong Selects(Conexion& conexion)
{
    ConjuntoDatos rs;
    rs.Abrir(conexion, u"SHOW SESSION STATUS LIKE 'Com_select'"_s);
    return rs.Campo(1).toLongLong();
}

// Members are built in the order they are declared: the database, then the session on it, then the
// reference taken from the global connection pointer and the two objects that use it. Keep that
// order when adding members, because each one needs those above it.
class ClientesTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, ConPermisos()};
    Conexion& programa = *modModulo::Conexion;
    Clientes clientes{programa};
    ReglasCliente reglas{programa};

    void SetUp() override
    {
        // The audit table is emptied as well, so that `Auditoria` lists only what the test itself
        // caused.
        Sembrar(c,
                {u"DELETE FROM cliente"_s, u"DELETE FROM proveedor"_s, u"DELETE FROM fotocliente"_s,
                 u"DELETE FROM huelladigital"_s, u"DELETE FROM registroactividad"_s});
        // These are process-wide globals that the formatting functions depend on. With 2 and 1
        // decimals, 1234.5 reads "1,234.50" and 12.25 reads "12.3".
        modModulo::DecMoneda = 2;
        modModulo::DecPorc = 1;
    }

    // Stores a customer behind the rules' back, with only code and name. Both are pasted between
    // quotes in the SQL, so they must not contain a quote themselves.
    void Sembrar1(const QString& codigo, const QString& nombre)
    {
        Sembrar(c,
                {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('%1', '%2')"_s.arg(
                    codigo, nombre)});
    }

    // The audit entries as "activity | document". Sorting by activity keeps the result independent
    // of the order in which they were written.
    std::vector<std::string> Auditoria()
    {
        std::vector<std::string> filas =
            Filas(c, u"SELECT Actividad, Documento FROM registroactividad ORDER BY Actividad"_s);
        return filas;
    }
};

// Nearly every field gets a value of its own, so two columns swapped or shifted by one show up in
// the comparison. The SELECT names its columns, which makes it independent of the table's order
// that the insert relies on.
TEST_F(ClientesTest, LaInsercionPorPosicionPoneCadaValorEnSuColumna)
{
    DatosCliente d;
    d.Codigo_cliente = u"C1"_s;
    d.Nombre_cliente = u"Ferretería Núñez"_s;
    d.Calle = u"Calle 1"_s;
    // The leading zero does not survive: the column gives back 1000.
    d.Cp = u"01000"_s;
    d.Ciudad = u"Ciudad"_s;
    d.Estado = u"Estado"_s;
    d.Vendedor = u"V1"_s;
    d.Ruta = u"R1"_s;
    d.Record = 9.5;
    d.Rfc = u"RFC"_s;
    d.Telefono = u"555"_s;
    // The field is a plain date, but the column also holds a time, so it is read back as midnight
    // of that day.
    d.Ult_compra = QDate(2026, 3, 4);
    d.Ejercido = 13.25;
    d.Credito = 14.5;
    d.CondPago = u"CP1"_s;
    d.Actividad = 0;
    d.Observaciones = u"Obs"_s;
    d.Delegacion = u"Deleg"_s;
    d.Colonia = u"Col"_s;
    d.EntreCalles = u"Entre"_s;
    d.RegIeps = u"NA"_s;
    d.Email = u"a@b.mx"_s;
    d.Puntos = 23;
    d.Aumento = 24;
    d.Ventas = 25;
    // The entry's whole text is stored, not its index or its two-digit key.
    d.FormaPago = FormasPago()[2];
    d.NumeroCuenta = u"1234"_s;
    ASSERT_TRUE(clientes.Insertar(d));
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_cliente, Nombre_cliente, Calle, Cp, Ciudad, Estado, "
                    "Vendedor, Ruta, Record, Rfc, Telefono, Ult_compra, Ejercido, Credito, "
                    "CondPago, Actividad, Observaciones, Delegacion, Colonia, EntreCalles, "
                    "RegIeps, Email, Puntos, Aumento, Ventas, FormaPago, NumeroCuenta "
                    "FROM cliente"_s),
              std::vector<std::string>{
                  "C1 | Ferretería Núñez | Calle 1 | 1000 | Ciudad | Estado | V1 | R1 | 9.5 | "
                  "RFC | 555 | 2026-03-04T00:00:00.000 | 13.25 | 14.5 | CP1 | 0 | Obs | Deleg | "
                  "Col | Entre | NA | a@b.mx | 23 | 24 | 25 | "
                  "03 Transferencia Electronica de Fondos | 1234"});
    // There are two levels of optional: the outer one says whether the read worked, the inner one
    // whether a row has that code. Both must be tested before the record is used.
    const std::optional<std::optional<DatosCliente>> leido = clientes.Cargar(u"C1"_s);
    ASSERT_TRUE(leido && *leido);
    EXPECT_EQ((*leido)->Ult_compra, QDate(2026, 3, 4));
    EXPECT_EQ((*leido)->Credito, 14.5);
    EXPECT_EQ((*leido)->FormaPago, d.FormaPago);

    // No status chosen; a postal code is stored whole whatever the field held.
    ASSERT_TRUE(clientes.Insertar(Cliente(u"C2"_s, u"Otro"_s)));
    // 13.5 is rounded to 14 on its way to the column, while C2, whose postal code was left empty,
    // gets 0.
    DatosCliente medio = Cliente(u"C3"_s, u"Tercero"_s);
    medio.Cp = u"13.5"_s;
    ASSERT_TRUE(clientes.Insertar(medio));
    EXPECT_EQ(Filas(c,
                    u"SELECT Actividad, Cp FROM cliente WHERE Codigo_cliente>'C1' "
                    "ORDER BY 1"_s),
              (std::vector<std::string>{"-1 | 0", "-1 | 14"}));
    EXPECT_EQ(Auditoria(), std::vector<std::string>{}); // inserts are not recorded
}

TEST_F(ClientesTest, LosValoresDeLosCampos)
{
    // What the postal code box holds, and what is stored for it. Halves go to the even neighbour,
    // so 12.5 gives 12 but 13.5 gives 14. Blanks around the number and leading zeros disappear,
    // and an empty or non-numeric text becomes 0 instead of being refused.
    const std::pair<QString, QString> cps[] = {
        {u"01000"_s, u"1000"_s}, {u"12.5"_s, u"12"_s}, {u"13.5"_s, u"14"_s},
        {u""_s, u"0"_s},         {u"x"_s, u"0"_s},     {u" 7 "_s, u"7"_s},
    };
    for (const auto& [campo, guardado] : cps) {
        SCOPED_TRACE(campo.toStdString());
        EXPECT_EQ(CpDeCampo(campo), guardado);
    }
    // The thousands comma is accepted on reading, so an amount formatted by `TextoImporte` can be
    // read back from its box.
    EXPECT_EQ(NumeroDeCampo(u"1,234.50"_s), 1234.5);
    EXPECT_EQ(NumeroDeCampo(u""_s), 0);
    EXPECT_EQ(TextoImporte(1234.5), u"1,234.50"_s);
    // Here the half goes up, 12.25 to 12.3, whereas the postal code's rounding to even would have
    // given 12.2. The two roundings are not interchangeable.
    EXPECT_EQ(TextoPorcentaje(12.25), u"12.3"_s);
    EXPECT_EQ(TextoFechaCompra(QDate(2026, 1, 2)), u"2026/01/02"_s);
    EXPECT_EQ(FormasPago().size(), 11);
    EXPECT_EQ(FormasPago().front(), u"01 Efectivo"_s);
    EXPECT_EQ(FormasPago().back(), u"NA No Aplica"_s);
    EXPECT_EQ(EntradasActividad(), (QStringList{u"Suspendido"_s, u"Activo"_s}));
}

// Each case breaks one rule, or two to show which is checked first. The name is searched for
// inside the existing names before it is tested for being empty, and the question comes only after
// all the checks have passed.
TEST_F(ClientesTest, LasReglasDeCreacionEnSuOrden)
{
    // One attempt at creating a customer. `aviso` is the notice expected back from the rule, and
    // its last number points at the field concerned: 0 for the code, 1 for the name.
    struct Caso
    {
        const char* nombre;
        bool conClientes;
        QString codigo;
        QString nombreCliente;
        Respuesta respuesta; // to the confirmation, when it is asked
        std::optional<AvisoRegla> aviso;
        bool pregunta;
        bool hecho;
    };
    // "lopez" is refused because "Juan Lopez Perez" contains it, whatever the case of its letters.
    // The empty name is contained in every name, so with customers present it gets that same
    // notice, and its own notice appears only when the table is empty. The search goes one way:
    // "Juan Lopez Perez Hijo" is contained in no existing name and passes.
    const Caso casos[] = {
        {"code taken", true, u"C001"_s, u"Nuevo"_s, Respuesta::Si,
         AvisoRegla{TextoCodigoExiste, Icono::Critico, u"Aviso"_s, 0}, false, false},
        {"name inside another", true, u"C009"_s, u"lopez"_s, Respuesta::Si,
         AvisoRegla{TextoNombreEnLista, Icono::Critico, u"Aviso"_s, 1}, false, false},
        {"empty name, customers present", true, u"C009"_s, u""_s, Respuesta::Si,
         AvisoRegla{TextoNombreEnLista, Icono::Critico, u"Aviso"_s, 1}, false, false},
        {"empty name, no customers", false, u"C009"_s, u""_s, Respuesta::Si,
         AvisoRegla{TextoSinNombre, Icono::Advertencia, u"Aviso"_s, 1}, false, false},
        {"empty code", true, u""_s, u"Zapata"_s, Respuesta::Si,
         AvisoRegla{TextoSinCodigo, Icono::Advertencia, u"Aviso"_s, 0}, false, false},
        {"confirmation answered No", true, u"C009"_s, u"Zapata"_s, Respuesta::No, std::nullopt,
         true, false},
        {"longer name than an existing one", true, u"C009"_s, u"Juan Lopez Perez Hijo"_s,
         Respuesta::Si, std::nullopt, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Cases must not see each other's rows: the last one creates C009, and a case added after
        // it would find that code taken.
        Sembrar(c, {u"DELETE FROM cliente"_s});
        if (caso.conClientes)
            Sembrar1(u"C001"_s, u"Juan Lopez Perez"_s);
        DialogosGuionados guion{caso.respuesta};
        const DesenlaceRegla fin = reglas.Nuevo(Cliente(caso.codigo, caso.nombreCliente));
        EXPECT_EQ(fin.hecho, caso.hecho);
        EXPECT_EQ(fin.aviso, caso.aviso);
        // A refusal is returned in `aviso` and not shown by the rule, so the script sees no dialog
        // unless the confirmation was reached.
        ASSERT_EQ(guion.Vistos().size(), caso.pregunta ? 1u : 0u);
        if (caso.pregunta) {
            EXPECT_EQ(guion.Vistos()[0].texto, TextoAgregarCliente);
            EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
            EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
        }
        // C009 must be there exactly when the rule reports success, so an answer of No or a
        // refusal leaves no row behind.
        EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cliente WHERE Codigo_cliente='C009'"_s),
                  std::vector<std::string>{caso.hecho ? "1" : "0"});
    }
}

// The code is free when the rule checks it and taken by the time it inserts. The insert's failure
// has to come back as the ordinary "code exists" notice.
TEST_F(ClientesTest, UnCodigoTomadoPorOtraEstacionNoSeDaPorCreado)
{
    DialogosConPausa guion{Respuesta::Si};
    // Runs while the confirmation is open, after the lookup for C777 has found nothing.
    guion.antes = [&] { Sembrar1(u"C777"_s, u"De la otra caja"_s); };
    const DesenlaceRegla fin = reglas.Nuevo(Cliente(u"C777"_s, u"Mio"_s));
    EXPECT_FALSE(fin.hecho);
    EXPECT_EQ(fin.aviso, (AvisoRegla{TextoCodigoExiste, Icono::Critico, u"Aviso"_s, 0}));
    // The other station's row is the only one and keeps its name: the late insert neither replaced
    // it nor changed it.
    EXPECT_EQ(Filas(c, u"SELECT Nombre_cliente FROM cliente"_s),
              std::vector<std::string>{"De la otra caja"});
}

// An update that finds no row must be reported as such, and must not turn into an insert.
TEST_F(ClientesTest, UnRegistroQueOtraEstacionEliminoNoSeDaPorGuardado)
{
    Sembrar1(u"C001"_s, u"Ana"_s);
    Sembrar(c,
            {u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor) VALUES "
             "('P1', 'ACME')"_s});
    DialogosGuionados guion;
    Sembrar(c, {u"DELETE FROM cliente"_s, u"DELETE FROM proveedor"_s});
    // Both ways of saving are tried from the original code C001: keeping it, which skips the
    // lookup for a duplicate, and moving to C009, which makes one. Each must notice that the row
    // is gone.
    for (const QString& codigo : {u"C001"_s, u"C009"_s}) {
        SCOPED_TRACE(codigo.toStdString());
        const DesenlaceRegla fin = reglas.Guardar(Cliente(codigo, u"Ana B"_s), u"C001"_s, {});
        EXPECT_FALSE(fin.hecho);
        // -1 stands where a field's number would be, since no field is to blame.
        EXPECT_EQ(fin.aviso,
                  (AvisoRegla{TextoClienteEliminadoPorOtro, Icono::Critico, u"Aviso"_s, -1}));
    }
    Proveedores proveedores{programa};
    DatosProveedor p;
    p.Codigo_proveedor = u"P1"_s;
    p.Nombre_proveedor = u"ACME 2"_s;
    EXPECT_FALSE(proveedores.Modificar(p, u"P1"_s, {}));
    // A false result alone does not tell why the change failed; `NoExistia` singles out the
    // missing row.
    EXPECT_TRUE(proveedores.NoExistia());
    // UNION ALL is needed, because a plain UNION would merge the two equal counts into one row.
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cliente UNION ALL SELECT COUNT(*) FROM proveedor"_s),
              (std::vector<std::string>{"0", "0"}));
}

TEST_F(ClientesTest, CambiarElCodigo)
{
    Sembrar1(u"C001"_s, u"Ana"_s);
    Sembrar1(u"C002"_s, u"Beto"_s);
    // The third finger belongs to a user who happens to share the code C001, so the change has to
    // match the person's type as well as the code. The document is there to show that its customer
    // number stays as it was.
    Sembrar(c,
            {u"INSERT INTO huelladigital (CodigoPersona, TipoPersona, NumeroHuella) VALUES "
             "('C001', 'cliente', 1), ('C001', 'cliente', 2), ('C001', 'usuario', 3)"_s,
             u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES ('C001', 'jpg')"_s,
             u"INSERT INTO documento (No_cliente) VALUES ('C001')"_s});
    // No answers are scripted because saving asks nothing; the last line of the test confirms it.
    DialogosGuionados guion;

    // An unchanged code makes no lookup: its own row has that code. The one read is the
    // change's own, holding the stored row (the columns' widths are read once per database,
    // here before counting).
    ASSERT_TRUE(AnchosDeColumnas(programa, u"cliente"_s));
    // The count starts after the column widths have been read, as that read would otherwise be
    // charged to the save.
    const qlonglong antes = Selects(programa);
    DatosCliente ana = Cliente(u"C001"_s, u"Ana María"_s);
    DesenlaceRegla fin = reglas.Guardar(ana, u"C001"_s, {});
    EXPECT_TRUE(fin.hecho);
    EXPECT_FALSE(fin.aviso);
    EXPECT_EQ(Selects(programa) - antes, 1);

    // A taken new code is refused, after one lookup.
    ana.Codigo_cliente = u"C002"_s;
    // The lookup alone accounts for the one SELECT: the refusal comes before the stored row is
    // read for the change.
    const qlonglong antesDeBuscar = Selects(programa);
    fin = reglas.Guardar(ana, u"C001"_s, {});
    EXPECT_EQ(Selects(programa) - antesDeBuscar, 1);
    EXPECT_FALSE(fin.hecho);
    EXPECT_EQ(fin.aviso, (AvisoRegla{TextoCodigoExiste, Icono::Critico, u"Aviso"_s, 0}));

    // Empty fields, in their order.
    fin = reglas.Guardar(Cliente(u""_s, u""_s), u"C001"_s, {});
    // With both fields empty only the code is reported, so the code is checked first.
    EXPECT_EQ(fin.aviso, (AvisoRegla{TextoSinCodigo, Icono::Advertencia, u"Aviso"_s, 0}));
    // Unlike in creation, an empty name gets its own notice here even though other customers
    // exist: Beto is still in the table.
    fin = reglas.Guardar(Cliente(u"C001"_s, u""_s), u"C001"_s, {});
    EXPECT_EQ(fin.aviso, (AvisoRegla{TextoSinNombre, Icono::Advertencia, u"Aviso"_s, 1}));

    // A free one passes and takes the fingers and the picture along.
    ana.Codigo_cliente = u"C010"_s;
    fin = reglas.Guardar(ana, u"C001"_s, {});
    EXPECT_TRUE(fin.hecho);
    EXPECT_EQ(Filas(c, u"SELECT Codigo_cliente, Nombre_cliente FROM cliente ORDER BY 1"_s),
              (std::vector<std::string>{"C002 | Beto", "C010 | Ana María"}));
    EXPECT_EQ(Filas(c,
                    u"SELECT CodigoPersona, TipoPersona FROM huelladigital "
                    "ORDER BY NumeroHuella"_s),
              (std::vector<std::string>{"C010 | cliente", "C010 | cliente", "C001 | usuario"}));
    EXPECT_EQ(Filas(c, u"SELECT codigo_fotocliente FROM fotocliente"_s),
              std::vector<std::string>{"C010"});
    // Documents keep the code they were issued with.
    EXPECT_EQ(Filas(c, u"SELECT No_cliente FROM documento"_s), std::vector<std::string>{"C001"});
    EXPECT_TRUE(guion.Vistos().empty());
}

// Sales figures may move while a record is on screen. Saving must leave them alone unless the user
// edited them, and the flags in the third argument say which ones were.
TEST_F(ClientesTest, ElCambioConservaLasEstadisticasDeOtraEstacion)
{
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Ejercido, Puntos, "
             "Ult_compra, Credito) VALUES ('C1', 'Ana', 10, 5, '2026-01-01', 100)"_s});
    std::optional<std::optional<DatosCliente>> leido = clientes.Cargar(u"C1"_s);
    ASSERT_TRUE(leido && *leido);
    // The copy stands for the window's contents. It keeps 10 and 5 after the sale below has stored
    // 250 and 7.
    DatosCliente mostrado = **leido;
    // A sale at another station while the record is shown.
    Sembrar(c,
            {u"UPDATE cliente SET Ejercido=250, Puntos=7, Ult_compra='2026-12-17 10:00:00' "
             "WHERE Codigo_cliente='C1'"_s});
    mostrado.Credito = 500;
    // With no flag set, the stale figures in `mostrado` are not written, while the new credit of
    // 500 is.
    ASSERT_TRUE(clientes.Modificar(mostrado, u"C1"_s, {}));
    EXPECT_EQ(Filas(c, u"SELECT Ejercido, Puntos, Ult_compra, Credito FROM cliente"_s),
              std::vector<std::string>{"250 | 7 | 2026-12-17T10:00:00.000 | 500"});
    // Fields the user edited are written.
    mostrado.Ejercido = 3;
    mostrado.Puntos = 4;
    mostrado.Ult_compra = QDate(2026, 2, 2);
    // All three flags are set, so the typed values replace those of the sale.
    ASSERT_TRUE(clientes.Modificar(mostrado, u"C1"_s, {true, true, true}));
    EXPECT_EQ(Filas(c, u"SELECT Ejercido, Puntos, Ult_compra FROM cliente"_s),
              std::vector<std::string>{"3 | 4 | 2026-02-02T00:00:00.000"});
}

TEST_F(ClientesTest, EliminarSeLlevaFotoYHuellas)
{
    Sembrar1(u"C001"_s, u"Ana"_s);
    Sembrar1(u"C002"_s, u"Beto"_s);
    // Both customers have a finger and a picture, and a user shares C001's code. A deletion that
    // matches too widely would take one of the rows that must stay.
    Sembrar(c,
            {u"INSERT INTO huelladigital (CodigoPersona, TipoPersona) VALUES "
             "('C001', 'cliente'), ('C002', 'cliente'), ('C001', 'usuario')"_s,
             u"INSERT INTO fotocliente (codigo_fotocliente) VALUES ('C001'), ('C002')"_s,
             u"INSERT INTO documento (No_cliente) VALUES ('C001')"_s});
    {
        // The braces end this script before the next one is created, so the two answers cannot
        // mix.
        DialogosGuionados guion{Respuesta::No};
        EXPECT_FALSE(reglas.Eliminar(u"C001"_s).hecho);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, TextoEliminarCliente);
        // The confirmation must propose No, so that a hasty Enter deletes nothing.
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    }
    DialogosGuionados guion{Respuesta::Si};
    const DesenlaceRegla fin = reglas.Eliminar(u"C001"_s);
    EXPECT_TRUE(fin.hecho);
    EXPECT_FALSE(fin.aviso);
    EXPECT_EQ(Filas(c, u"SELECT Codigo_cliente FROM cliente"_s), std::vector<std::string>{"C002"});
    EXPECT_EQ(Filas(c,
                    u"SELECT CONCAT(CodigoPersona, TipoPersona) FROM huelladigital "
                    "ORDER BY 1"_s),
              (std::vector<std::string>{"C001usuario", "C002cliente"}));
    EXPECT_EQ(Filas(c, u"SELECT codigo_fotocliente FROM fotocliente"_s),
              std::vector<std::string>{"C002"});
    // The document outlives its customer and still names C001.
    EXPECT_EQ(Filas(c, u"SELECT No_cliente FROM documento"_s), std::vector<std::string>{"C001"});

    // Gone already, before the question or while it was asked.
    EXPECT_EQ(reglas.Eliminar(u"C001"_s).aviso,
              (AvisoRegla{TextoClienteNoExiste, Icono::Critico, u"Aviso"_s, -1}));
    DialogosConPausa otra{Respuesta::Si};
    // Only the customer's row is removed here. Its picture stays, and the check at the end depends
    // on it.
    otra.antes = [&] { Sembrar(c, {u"DELETE FROM cliente WHERE Codigo_cliente='C002'"_s}); };
    const DesenlaceRegla tarde = reglas.Eliminar(u"C002"_s);
    EXPECT_FALSE(tarde.hecho);
    EXPECT_EQ(tarde.aviso, (AvisoRegla{TextoClienteNoExiste, Icono::Critico, u"Aviso"_s, -1}));
    // Nothing of the late delete stayed.
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM fotocliente"_s), std::vector<std::string>{"1"});
}

TEST_F(ClientesTest, SinPermisoNadaCambia)
{
    // The rights are cleared on the session's current user after the rules were built, so this
    // works only because they are looked up at each call.
    modModulo::UsuarioActual->Cliente = clsPermisosDocumentos{};
    Sembrar1(u"C001"_s, u"Ana"_s);
    DialogosGuionados guion;
    guion.PermitirMas();
    EXPECT_FALSE(reglas.Nuevo(Cliente(u"C002"_s, u"Beto"_s)).hecho);
    EXPECT_FALSE(reglas.Guardar(Cliente(u"C001"_s, u"Otra"_s), u"C001"_s, {}).hecho);
    EXPECT_FALSE(reglas.Eliminar(u"C001"_s).hecho);
    // Each refused operation shows one message. The script has no answers, hence the permission
    // above for further dialogs.
    ASSERT_EQ(guion.Vistos().size(), 3u);
    // The message ends with the name of the missing right, which tells this refusal from the two
    // before it.
    EXPECT_TRUE(guion.Vistos()[2].texto.endsWith(u"''ClienteEliminar''"_s))
        << guion.Vistos()[2].texto.toStdString();
    EXPECT_EQ(Filas(c, u"SELECT Codigo_cliente, Nombre_cliente FROM cliente"_s),
              std::vector<std::string>{"C001 | Ana"});
}

// The supplier counterpart of the customer tests, following one record through insertion, change
// of code and deletion.
TEST_F(ClientesTest, ProveedoresPorPosicion)
{
    Proveedores proveedores{programa};
    DatosProveedor d;
    d.Codigo_proveedor = u"P1"_s;
    d.Nombre_proveedor = u"ACME"_s;
    d.Calle_proveedor = u"Norte"_s;
    // The street number and the postal code are integers here, so "01000" is already 1000 before
    // it reaches the table.
    d.Num_proveedor = EnteroDeCampo(u"15"_s);
    d.Cp_proveedor = EnteroDeCampo(u"01000"_s);
    d.Ciudad_proveedor = u"Ciudad"_s;
    d.Estado_proveedor = u"Estado"_s;
    d.Cond_pago_proveedor = u"CP"_s;
    d.Fax_proveedor = u"fax"_s;
    d.Rfc_proveedor = u"rfc"_s;
    d.Telefono_proveedor = u"tel"_s;
    d.Agente_proveedor = u"Agente"_s;
    d.Ejercido_proveedor = 13;
    d.Credito_proveedor = 14;
    d.Ult_compra_proveedor = QDate(2026, 5, 6);
    d.Email = u"p@acme.mx"_s;
    ASSERT_TRUE(proveedores.Insertar(d));
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_proveedor, Nombre_proveedor, Calle_proveedor, "
                    "Num_proveedor, Cp_proveedor, Ciudad_proveedor, Estado_proveedor, "
                    "Cond_pago_proveedor, Fax_proveedor, Rfc_proveedor, Telefono_proveedor, "
                    "Agente_proveedor, Ejercido_proveedor, Credito_proveedor, "
                    "Ult_compra_proveedor, Email FROM proveedor"_s),
              std::vector<std::string>{"P1 | ACME | Norte | 15 | 1000 | Ciudad | Estado | CP | "
                                       "fax | rfc | tel | Agente | 13 | 14 | "
                                       "2026-05-06T00:00:00.000 | p@acme.mx"});
    EXPECT_EQ(proveedores.ExisteCodigo(u"P1"_s), std::optional<bool>(true));
    // The same record again: the result carries the database error, and a repeated key can be told
    // from other failures.
    EXPECT_TRUE(proveedores.Insertar(d).error.EsLlaveDuplicada());

    // The change keeps what posting wrote meanwhile, and may move the code.
    Sembrar(c,
            {u"UPDATE proveedor SET Ejercido_proveedor=99, "
             "Ult_compra_proveedor='2026-12-01 08:00:00'"_s});
    d.Codigo_proveedor = u"P2"_s;
    d.Credito_proveedor = 50;
    // The record moves from P1 to P2. `d` still holds 13 for the yearly amount, but with no flag
    // set the 99 posted meanwhile must survive.
    ASSERT_TRUE(proveedores.Modificar(d, u"P1"_s, {}));
    const auto leido = proveedores.Cargar(u"P2"_s);
    ASSERT_TRUE(leido && *leido);
    EXPECT_EQ((*leido)->Ejercido_proveedor, 99);
    EXPECT_EQ((*leido)->Credito_proveedor, 50);
    // The stored time, 08:00, is dropped on reading: the field is a date only.
    EXPECT_EQ((*leido)->Ult_compra_proveedor, QDate(2026, 12, 1));
    EXPECT_EQ((*leido)->Num_proveedor, 15);
    // With both flags set, the old 13 in `d` is written over the 99. Suppliers have two such
    // figures where customers have three.
    ASSERT_TRUE(proveedores.Modificar(d, u"P2"_s, {true, true}));
    EXPECT_EQ(Filas(c, u"SELECT Ejercido_proveedor FROM proveedor"_s),
              std::vector<std::string>{"13"});

    ASSERT_TRUE(proveedores.Eliminar(u"P2"_s));
    // Deleting a missing row is a failure, not a silent success, and `NoExistia` gives the reason.
    EXPECT_FALSE(proveedores.Eliminar(u"P2"_s));
    EXPECT_TRUE(proveedores.NoExistia());
    const auto ido = proveedores.Cargar(u"P2"_s);
    // The read itself worked, so the outer optional is set and only the inner one is empty.
    ASSERT_TRUE(ido);
    EXPECT_FALSE(*ido);
}

// Works on the catalogue classes directly, without the rules, so the entries do not depend on
// going through `ReglasCliente`.
TEST_F(ClientesTest, AuditoriaDeCambiosYBorrados)
{
    Proveedores proveedores{programa};
    DatosProveedor p;
    p.Codigo_proveedor = u"P1"_s;
    ASSERT_TRUE(proveedores.Insertar(p));
    ASSERT_TRUE(clientes.Insertar(Cliente(u"C1"_s, u"Ana"_s)));
    EXPECT_EQ(Auditoria(), std::vector<std::string>{});
    ASSERT_TRUE(clientes.Modificar(Cliente(u"C1"_s, u"Ana B"_s), u"C1"_s, {}));
    // `p` is saved exactly as it was inserted. The change still succeeds and is still recorded,
    // although no value differs.
    ASSERT_TRUE(proveedores.Modificar(p, u"P1"_s, {}));
    ASSERT_TRUE(clientes.Eliminar(u"C1"_s));
    ASSERT_TRUE(proveedores.Eliminar(u"P1"_s));
    const std::vector<std::string> filas =
        Filas(c,
              u"SELECT Actividad, Documento FROM registroactividad "
              "WHERE Documento IN ('cliente', 'proveedor') ORDER BY Documento, Actividad"_s);
    EXPECT_EQ(filas,
              (std::vector<std::string>{"Eliminar | cliente", "Modificar | cliente",
                                        "Eliminar | proveedor", "Modificar | proveedor"}));
}

// The three outcomes of loading a full record: customer with picture, customer without one, and no
// such customer.
TEST_F(ClientesTest, LaFichaTraeLaFoto)
{
    Sembrar1(u"C1"_s, u"Ana"_s);
    Sembrar1(u"C2"_s, u"Beto"_s);
    Sembrar(c, {u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES ('C1', 'JPEG')"_s});
    auto ficha = clientes.CargarFicha(u"C1"_s);
    ASSERT_TRUE(ficha && *ficha);
    EXPECT_EQ((*ficha)->datos.Nombre_cliente, u"Ana"_s);
    // The bytes come back as stored. "JPEG" is no valid picture, so nothing on this path may try
    // to decode it.
    EXPECT_EQ((*ficha)->imagen, std::optional<QByteArray>("JPEG"));
    ficha = clientes.CargarFicha(u"C2"_s);
    ASSERT_TRUE(ficha && *ficha);
    // A missing picture is an empty optional and does not make the load fail.
    EXPECT_FALSE((*ficha)->imagen);
    ficha = clientes.CargarFicha(u"C3"_s);
    ASSERT_TRUE(ficha);
    EXPECT_FALSE(*ficha);
}

} // namespace
