/*
 * Drives the send-sales command end to end against two temporary databases, a branch holding the
 * sales and a plant receiving them, then reads both back with SQL. Choices in the connection list
 * are scripted ahead, the document search is replaced by a method of the fixture, and message
 * boxes get queued answers. While that search runs, the plant connection is already open but
 * nothing is written yet, so tests use that moment to kill or cut it. Fixture fields set before a
 * send steer the search, and others record what it saw. The last test skips the menu and runs the
 * sending class from several threads.
 */
#include <algorithm>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "core/Instalacion.h"
#include "core/Registro.h"
#include "core/Windows1252.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/estacion/Encriptar.h"
#include "core/estacion/clsConexion.h"
#include "core/folios/ListasFactura.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/Modal.h"
#include "shell/EnviarVentas.h"
#include "shell/EnvioVentas.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ProxyQueCorta.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The text of the box that closes a successful send. Tests compare it whole, so it has to match
// the command's wording exactly.
const QString exito = u"Proceso Realizado con Éxito."_s;
// Only the fixed beginning of the connection error. The command appends the reason after it, which
// is why tests use startsWith with this text and separately require the message to be longer.
const QString errorConexion = u"Error de Conexión a esta Base de Datos, elige otra.\r\n"_s;

// The plant's two tables, as a plant may have them.
const QStringList tablasPlanta = {
    u"CREATE TABLE distribucion (Folio_Distribucion int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Tipo_Distribucion int DEFAULT 0, Fecha_Distribucion datetime NULL, "
    "Cliente_Distribucion varchar(20) DEFAULT '', Nombre_Distribucion varchar(70) DEFAULT '', "
    "Total_Distribucion double DEFAULT 0, Folio_Requisicion int DEFAULT 0, "
    "Fecha_Requisicion datetime NULL, Observaciones_Distribucion varchar(255) DEFAULT '', "
    "Estado varchar(10) DEFAULT 'nuevo') ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
    u"CREATE TABLE distribucionproducto (Id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Folios int DEFAULT 0, Producto varchar(15) DEFAULT '', "
    "Nombre_producto varchar(70) DEFAULT '', Pedido double DEFAULT 0, "
    "Ajuste_Pedido double DEFAULT 0, Entrega double DEFAULT 0, Ajuste_Entrega double DEFAULT 0, "
    "Devolucion double DEFAULT 0, Precio double DEFAULT 0, Verificador double DEFAULT 0, "
    "Orden int DEFAULT 0) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
};

// Answers the next message box by running `antes` first (a column that starts accepting).
class DialogosConAccion : public Dialogos
{
public:
    // Takes the place of `guion` as the installed dialogs but keeps a reference to it, so answers
    // still come from its queue and the boxes shown are still recorded there.
    DialogosConAccion(DialogosGuionados& guion, std::function<void()> antes)
        : m_guion(guion)
        , m_antes(std::move(antes))
    {
        Dialogos::Instalar(this);
    }
    // Puts the scripted dialogs back. Since it touches m_guion, an instance has to be declared
    // after the script it wraps, so that it is destroyed first.
    ~DialogosConAccion() override { Dialogos::Instalar(&m_guion); }

    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                      std::optional<Respuesta> porDefecto) override
    {
        // The action runs before the answer is returned, so whatever the command does on that
        // answer already finds the change made. Emptying the function afterwards limits it to the
        // first box; later boxes go straight to the script.
        if (m_antes) {
            m_antes();
            m_antes = {};
        }
        return m_guion.Mensaje(texto, botones, icono, titulo, porDefecto);
    }
    // This and the remaining overrides pass their arguments on unchanged and do not trigger the
    // action; only a message box does.
    std::optional<QString> Entrada(const QString& a, const QString& b, const QString& c) override
    {
        return m_guion.Entrada(a, b, c);
    }
    std::optional<QString> AbrirArchivo(const QString& a, const QString& b,
                                        const QString& c) override
    {
        return m_guion.AbrirArchivo(a, b, c);
    }
    std::optional<QString> GuardarArchivo(const QString& a, const QString& b,
                                          const QString& c) override
    {
        return m_guion.GuardarArchivo(a, b, c);
    }
    std::optional<QString> ElegirCarpeta(const QString& a, const QString& b) override
    {
        return m_guion.ElegirCarpeta(a, b);
    }
    std::optional<ImpresoraElegida> ElegirImpresora(const QString& a,
                                                    const ImpresoraElegida& b) override
    {
        return m_guion.ElegirImpresora(a, b);
    }
    std::optional<QFont> ElegirFuente(const QString& a, const QFont& b) override
    {
        return m_guion.ElegirFuente(a, b);
    }
    std::optional<QColor> ElegirColor(const QString& a, const QColor& b) override
    {
        return m_guion.ElegirColor(a, b);
    }

private:
    DialogosGuionados& m_guion;
    std::function<void()> m_antes;
};

// The command as the menu runs it: a branch database with its sales, a plant database on the
// same server reached through its connection record, a scripted connection list and a
// stand-in of the document search that puts the chosen sales in a list table of its own.
class EnviarVentasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp: if the key cannot be stored, the test body does not run at
        // all.
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas("Pl4nt4#xYz"));
        const DatosServidor& s = BaseDePrueba::Servidor();
        // Position 0 is an empty record, so the four usable ones sit at 1 to 4, in step with
        // NumeroConexiones = 4 and ConexionActual = 1, the branch. "Planta" and "Planta por proxy"
        // lead to the same database, the second through the proxy's port. "Perdida" names a
        // database with `_x` added, so that opening it fails.
        modModulo::Conexiones = {
            RegistroConexion(), Registro(u"SUC"_s, u"Sucursal"_s, local.Nombre(), s.puerto),
            Registro(u"PLA"_s, u"Planta"_s, planta.Nombre(), s.puerto),
            Registro(u"COR"_s, u"Planta por proxy"_s, planta.Nombre(), proxy.Puerto()),
            Registro(u"NO"_s, u"Perdida"_s, planta.Nombre() + u"_x"_s, s.puerto)};
        modModulo::NumeroConexiones = 4;
        modModulo::ConexionActual = 1;
        modModulo::Estacion.SegundosConexiones = 0;
        // CREATE TABLE ... LIKE copies columns and indexes but no rows, so the plant's catalogues
        // start empty. The qualified name reaches across databases, which works because both live
        // on the same server.
        for (const QString& tabla : {u"producto"_s, u"cliente"_s, u"condpago"_s})
            Sembrar(p,
                    {u"CREATE TABLE "_s + tabla + u" LIKE "_s + local.Nombre() + u"."_s + tabla});
        Sembrar(p, tablasPlanta);
        // The plant's catalogue has a column of its own.
        Sembrar(p, {u"ALTER TABLE producto ADD Planta_producto varchar(10) DEFAULT 'planta'"_s});
        // Totals agree with the lines: V1 is 10 × 1.5 + 20 × 0.75 = 30, V2 is 5 × 1.5 = 7.5 and V4
        // is 10 × 0.1 = 1. P1 appears in both V1 and V2, which lets a test see that a shared
        // product is copied a single time. Both tables that hold the folio V1 need the document
        // type as well to tell a sale from an invoice.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Nombre_cond, Dias) VALUES "
                 "('K1', 'Contado', 0), ('K2', 'Credito', 30)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
                 "('C1', 'Ferretería Núñez', 'K1'), ('C2', 'Abarrotes Sol', 'K2')"_s,
                 u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto) VALUES "
                 "('P1', 'Tornillo', 1.5), ('P2', 'Tuerca', 0.75), ('P3', 'Clavo', 0.1)"_s,
                 // Sales 1 and 2 for C1, 3 for C2 without lines; 4 is cancelled-looking
                 // data the list never holds.
                 u"INSERT INTO documentoventa (No_Documento, Folio_Documento, Nombre_Documento, "
                 "Fecha_Documento, Fecha_Interes, No_cliente, NombreCliente, Total_Documento, "
                 "Observaciones_Documento) VALUES "
                 "(1, 'V1', 'venta', '2026-12-10 09:30:00', '2026-12-15', 'C1', "
                 "'Ferretería Núñez', 30, 'urgente'), "
                 "(2, 'V2', 'venta', '2026-12-11 10:00:00', '2026-12-11', 'C1', "
                 "'Ferretería Núñez', 7.5, ''), "
                 "(3, 'V3', 'venta', '2026-12-12 11:00:00', '2026-12-20', 'C2', "
                 "'Abarrotes Sol', 0, 'sin líneas'), "
                 "(4, 'V4', 'venta', '2026-12-13 12:00:00', '2026-12-13', 'C2', "
                 "'Abarrotes Sol', 1, 'después')"_s,
                 u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                 "Cantidad, Precio) VALUES "
                 "('V1', 'venta', 'P1', 'Tornillo', 10, 1.5), "
                 "('V1', 'venta', 'P2', 'Tuerca', 20, 0.75), "
                 "('V2', 'venta', 'P1', 'Tornillo', 5, 1.5), "
                 // Lines of another document with the same folio belong to no sale.
                 "('V1', 'factura', 'P3', 'Clavo', 99, 0.1), "
                 "('V4', 'venta', 'P3', 'Clavo', 10, 0.1)"_s});
        // The plant has P2 under its own name and C2, whose condition it lacks.
        Sembrar(p,
                {u"INSERT INTO producto (Codigo_producto, Nombre_producto) VALUES "
                 "('P2', 'Tuerca de planta')"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
                 "('C2', 'Sol de planta', 'K2')"_s});
        // The command opens the search by this name and gets Buscar instead of a window. The
        // lambda captures this fixture, so it is valid only while the current test lives.
        RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [this] { Buscar(); });
    }

    // Builds a record that points at the test server with its own user, leaving the database and
    // port to the caller. Inside the fixture this name hides the global class Registro, which is
    // why a test that wants the class writes ::Registro.
    RegistroConexion Registro(const QString& codigo, const QString& descripcion,
                              const QString& base, const QString& puerto)
    {
        const DatosServidor& s = BaseDePrueba::Servidor();
        RegistroConexion registro;
        registro.Codigo = codigo;
        registro.Descripcion = descripcion;
        registro.BaseDatos = base;
        registro.Servidor = u"127.0.0.1"_s;
        registro.Puerto = puerto;
        registro.Usuario = s.usuario;
        // The password is turned into Windows-1252 bytes before it is encrypted; the record
        // carries the encrypted form rather than the plain text.
        registro.Contrasena = Encriptar(Windows1252::Codificar(s.contrasena), 1);
        registro.NombreConexion = u"con"_s + codigo;
        return registro;
    }

    // The lists shown in turn: each chooses the row of its description, or is cancelled
    // (empty).
    void EnLaLista(const QStringList& elecciones)
    {
        // Ends the recursion: with no choices left, no further list is expected and no handler is
        // set.
        if (elecciones.isEmpty())
            return;
        const QString descripcion = elecciones.front();
        const QStringList resto = elecciones.mid(1);
        // The handler fires later, when the list is shown, so the choices are captured by value.
        // For {"Perdida", "Planta"} the first list takes "Perdida", whose database cannot be
        // opened, and the second takes "Planta".
        CuandoSeMuestre<FrmListadeConexiones>(
            [this, descripcion, resto](FrmListadeConexiones& lista) {
                ++listas;
                EXPECT_FALSE(lista.CmdAnadir->isEnabled());
                // The handler for the following list is set before a button is clicked here,
                // because the click is what lets the command go on and perhaps show that list.
                EnLaLista(resto);
                if (descripcion.isEmpty()) {
                    lista.CmdCancelar->click();
                    return;
                }
                // The match has to be exact: "Planta" is also the beginning of "Planta por proxy",
                // and a looser search would return both rows.
                const QList<QListWidgetItem*> filas =
                    lista.ListaConexiones->findItems(descripcion, Qt::MatchExactly);
                ASSERT_EQ(filas.size(), 1) << descripcion.toStdString();
                lista.ListaConexiones->setCurrentItem(filas.front());
                filas.front()->setSelected(true);
                lista.CmdAceptar->click();
            });
    }

    // The search in its "Enviar" mode: the sales of `elegidas` dragged into its folio list.
    void Buscar()
    {
        // What the command left in the shared dialog state is copied at once, before the code
        // below overwrites ParametroDialogo1 with the search's result.
        ++busquedas;
        modoBusqueda = modModulo::EstadoDialogo;
        parametroBusqueda = modModulo::ParametroDialogo1;
        conexionEnBusqueda = modModulo::ConexionActual;
        // The hook runs before the list is filled and before control goes back to the command, so
        // a fault planted here strikes the send itself and not the opening of the connection.
        if (enLaBusqueda)
            enLaBusqueda();
        // A closed search returns without writing a result into the dialog parameters.
        if (cerrarBusqueda)
            return;
        // The rows go into this station's own table in all cases; nombreLista changes only the
        // name handed back. A refusal in that case is therefore about the name and not about an
        // empty list.
        const QString tabla = nombreLista.isEmpty() ? Lista() : nombreLista;
        Sembrar(c,
                {u"CREATE TABLE IF NOT EXISTS "_s + Lista() + u" LIKE foliosfactura"_s,
                 u"DELETE FROM "_s + Lista()});
        // Relies on the seed's numbering, where sale n has folio Vn: 3 becomes the row (3, 'V3').
        for (int numero : elegidas)
            Sembrar(c,
                    {u"INSERT INTO "_s + Lista() + u" (Numero, Folio) VALUES ("_s
                     + QString::number(numero) + u", 'V"_s + QString::number(numero) + u"')"_s});
        // The result travels in three parameters: the first sale's number, the list table's name
        // and the source table. With nothing chosen the number is "1" and the table name is empty.
        modModulo::ParametroDialogo1 =
            elegidas.isEmpty() ? u"1"_s : QString::number(elegidas.front());
        modModulo::ParametroDialogo2 = elegidas.isEmpty() ? QString() : tabla;
        modModulo::ParametroDialogo3 = u"documentoventa"_s;
    }

    // The name is built from this computer's name, so it ties the table to the station. The tests
    // ask for it again each time instead of storing it.
    static QString Lista() { return PrefijoListasFactura(modModulo::NombreEquipo()) + u"001"_s; }

    // Runs one send from the menu entry and checks two things that hold for success and failure
    // alike: the branch is the current connection again, and all the scripted lists were shown.
    // Message boxes are left to the caller, who must have a script installed before calling.
    void Enviar(const QStringList& elecciones)
    {
        listas = 0;
        EnLaLista(elecciones);
        MnuEnviarVentas();
        EXPECT_EQ(modModulo::ConexionActual, 1);
        EXPECT_EQ(listas, elecciones.size());
    }

    // Returns a string per row with the columns joined by " | ", which is the form the expected
    // values are written in.
    std::vector<std::string> Planta(const QString& sql) { return Filas(p, sql); }
    std::vector<std::string> Observaciones()
    {
        return Filas(c,
                     u"SELECT Observaciones_Documento FROM documentoventa ORDER BY "
                     "No_Documento"_s);
    }
    // A sale counts as sent when its observations begin with "Enviado ", the mark that the command
    // puts in front of the old text.
    int Enviadas()
    {
        return c
            .ValorEscalar(u"SELECT COUNT(*) FROM documentoventa WHERE Observaciones_Documento "
                          "LIKE 'Enviado %'"_s)
            .toInt();
    }
    int Encabezados() { return p.ValorEscalar(u"SELECT COUNT(*) FROM distribucion"_s).toInt(); }
    int Lineas() { return p.ValorEscalar(u"SELECT COUNT(*) FROM distribucionproducto"_s).toInt(); }

    // Declaration order matters: c and p are bound to the databases above them and the session is
    // built from `local`. Destruction runs in reverse, so the session and the proxy go before the
    // databases they use.
    BaseDePrueba local{VersionActual};
    BaseDePrueba planta;
    Conexion& c = local.ConexionPrueba();
    Conexion& p = planta.ConexionPrueba();
    SesionDePrueba sesion{local};
    ProxyQueCorta proxy;

    QList<int> elegidas{1, 2, 3};
    QString nombreLista; // another name handed back instead of the station's own
    bool cerrarBusqueda = false;
    std::function<void()> enLaBusqueda;
    int busquedas = 0;
    // Like conexionEnBusqueda, starts at -1, a value the tests do not expect, so a search that
    // never ran cannot pass for one that did.
    int modoBusqueda = -1;
    QString parametroBusqueda;
    int conexionEnBusqueda = -1;
    int listas = 0;
};

// Follows a full send column by column. The requisition date goes back from the sale's date by as
// many days as Fecha_Interes lies ahead of it: V1 on the 10th with the 15th gives the 5th, V3 on
// the 12th with the 20th gives the 4th, and V2 with equal days keeps its own date. The time of day
// stays that of the sale.
TEST_F(EnviarVentasTest, CadaVentaSuEncabezadoYSusLineasConElFolioDelEnvio)
{
    // This plant keeps the sale's observations too.
    Sembrar(p, {u"ALTER TABLE distribucion ADD Observaciones_Documento varchar(255)"_s});
    DialogosGuionados guion{Respuesta::Aceptar};
    Enviar({u"Planta"_s});
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, exito);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Proceso Finalizado"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
    // Seen by Buscar when it was called. The current connection was still the branch at that
    // point, although the plant's was already open.
    EXPECT_EQ(modoBusqueda, 42);
    EXPECT_EQ(parametroBusqueda, u"Enviar"_s);
    EXPECT_EQ(conexionEnBusqueda, 1);
    // Asks the server rather than the index: the program's global connection must still be on the
    // branch database after the send.
    EXPECT_EQ(modModulo::Conexion->ValorEscalar(u"SELECT DATABASE()"_s).toString(), local.Nombre());

    // An empty plant table gives folio 1, one for the whole send.
    EXPECT_EQ(Planta(u"SELECT Tipo_Distribucion, Fecha_Distribucion, Cliente_Distribucion, "
                     "Nombre_Distribucion, Total_Distribucion, Folio_Requisicion, "
                     "Fecha_Requisicion, Observaciones_Distribucion, Observaciones_Documento, "
                     "Estado FROM distribucion ORDER BY Fecha_Distribucion"_s),
              (std::vector<std::string>{
                  "11 | 2026-12-10T09:30:00.000 | C1 | Ferretería Núñez | 30 | 1 | "
                  "2026-12-05T09:30:00.000 | ESP-urgente | ESP-urgente | nuevo",
                  "11 | 2026-12-11T10:00:00.000 | C1 | Ferretería Núñez | 7.5 | 1 | "
                  "2026-12-11T10:00:00.000 | ESP- | ESP- | nuevo",
                  "11 | 2026-12-12T11:00:00.000 | C2 | Abarrotes Sol | 0 | 1 | "
                  "2026-12-04T11:00:00.000 | ESP-sin líneas | ESP-sin líneas | nuevo"}));
    // Folio_Distribucion is the header's own key and differs in the three rows, while
    // Folio_Requisicion is shared by them. The lines join on the former.
    EXPECT_EQ(Planta(u"SELECT COUNT(DISTINCT Folio_Distribucion) FROM distribucion"_s),
              std::vector<std::string>{"3"});
    // Each line under its own sale's header; the sale without lines has none.
    EXPECT_EQ(
        Planta(u"SELECT d.Observaciones_Distribucion, l.Producto, l.Nombre_producto, "
               "l.Pedido, l.Ajuste_Pedido, l.Entrega, l.Ajuste_Entrega, l.Devolucion, "
               "l.Precio, l.Verificador, l.Orden FROM distribucionproducto l "
               "LEFT JOIN distribucion d ON d.Folio_Distribucion=l.Folios ORDER BY l.Id"_s),
        (std::vector<std::string>{"ESP-urgente | P1 | Tornillo | 10 | 0 | 0 | 0 | 0 | 1.5 | 0 | 0",
                                  "ESP-urgente | P2 | Tuerca | 20 | 0 | 0 | 0 | 0 | 0.75 | 0 | 0",
                                  "ESP- | P1 | Tornillo | 5 | 0 | 0 | 0 | 0 | 1.5 | 0 | 0"}));
    // Missing rows copied once; those the plant had left as they were; C2's condition, which
    // the plant lacks, never examined.
    EXPECT_EQ(Planta(u"SELECT Codigo_producto, Nombre_producto, P1_producto, Planta_producto "
                     "FROM producto ORDER BY Codigo_producto"_s),
              (std::vector<std::string>{"P1 | Tornillo | 1.5 | planta",
                                        "P2 | Tuerca de planta | 0 | planta"}));
    EXPECT_EQ(Planta(u"SELECT Codigo_cliente, Nombre_cliente, CondPago FROM cliente "
                     "ORDER BY Codigo_cliente"_s),
              (std::vector<std::string>{"C1 | Ferretería Núñez | K1", "C2 | Sol de planta | K2"}));
    // K1 arrives because C1 was copied and refers to it, so a copied customer does not point to a
    // condition the plant lacks.
    EXPECT_EQ(Planta(u"SELECT Codigo_cond, Nombre_cond FROM condpago"_s),
              std::vector<std::string>{"K1 | Contado"});

    // Marked here with the server's date and time; the list table stays for the start-up.
    const std::vector<std::string> observaciones = Observaciones();
    // Fatal, because the loop below indexes the vector directly.
    ASSERT_EQ(observaciones.size(), 4u);
    const QRegularExpression marca(u"^Enviado \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"_s);
    const char* anteriores[] = {"urgente", "", "sin líneas"};
    for (int i = 0; i < 3; ++i) {
        const QString texto = QString::fromStdString(observaciones[size_t(i)]);
        EXPECT_TRUE(marca.match(texto).hasMatch()) << observaciones[size_t(i)];
        // The mark takes 27 characters: "Enviado " is 8, the date 10, a space 1 and the time 8.
        // What follows must be the old observations, joined on with no separator and not lost; for
        // V2 that is the empty string.
        EXPECT_EQ(texto.mid(27), QString::fromUtf8(anteriores[i]));
    }
    EXPECT_EQ(observaciones[3], "después");
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM "_s + Lista()), std::vector<std::string>{"3"});

    // The next send takes the next folio.
    elegidas = {4};
    // The script keeps its record across sends, so a second answer is queued here and the newest
    // box is read with back().
    guion.Responder(Respuesta::Aceptar);
    Enviar({u"Planta"_s});
    EXPECT_EQ(guion.Vistos().back().texto, exito);
    EXPECT_EQ(Planta(u"SELECT Folio_Requisicion, Cliente_Distribucion FROM distribucion "
                     "WHERE Observaciones_Distribucion='ESP-después'"_s),
              std::vector<std::string>{"2 | C2"});
    // P3 reaches the plant only now, with V4. In the first send it appeared just on an invoice
    // line, which was rightly ignored.
    EXPECT_EQ(Planta(u"SELECT Codigo_producto, Nombre_producto FROM producto "
                     "WHERE Codigo_producto='P3'"_s),
              std::vector<std::string>{"P3 | Clavo"});
}

// Nothing is sent and no success is claimed when there is nothing to send.
TEST_F(EnviarVentasTest, SinEnvioNoHayExito)
{
    // Each row sets the lists to answer, how the search behaves and the boxes expected. An empty
    // choice cancels the list, an empty `nombre` means the station's own table, and no messages
    // means the command must end silently. `elecciones` always has an entry, since its last one is
    // read below.
    const struct
    {
        const char* caso;
        QStringList elecciones;
        bool cerrar;
        QList<int> elegidas;
        const char* nombre;
        std::vector<QString> mensajes;
    } casos[] = {
        {"lista cancelada", {u""_s}, false, {1}, "", {}},
        {"la conexion actual", {u"Sucursal"_s}, false, {1}, "", {}},
        {"sin conexion y cancelada", {u"Perdida"_s, u""_s}, false, {1}, "", {errorConexion}},
        {"sin conexion, luego la actual",
         {u"Perdida"_s, u"Sucursal"_s},
         false,
         {1},
         "",
         {errorConexion}},
        {"busqueda cerrada", {u"Planta"_s}, true, {1}, "", {}},
        {"lista de folios vacia",
         {u"Planta"_s},
         false,
         {},
         "",
         {u"La lista de folios está vacía: arrastra a ella las ventas que deseas enviar."_s}},
        {"lista de otra estacion",
         {u"Planta"_s},
         false,
         {1},
         "foliosfactura_otra_001",
         {u"La lista de folios no pertenece a esta estación."_s}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        cerrarBusqueda = caso.cerrar;
        elegidas = caso.elegidas;
        nombreLista = QString::fromUtf8(caso.nombre);
        busquedas = 0;
        // Created anew in each pass, so the boxes of one case are not counted in the next.
        DialogosGuionados guion;
        for (size_t i = 0; i < caso.mensajes.size(); ++i)
            guion.Responder(Respuesta::Aceptar);
        Enviar(caso.elecciones);
        ASSERT_EQ(guion.Vistos().size(), caso.mensajes.size());
        for (size_t i = 0; i < caso.mensajes.size(); ++i) {
            EXPECT_TRUE(guion.Vistos()[i].texto.startsWith(caso.mensajes[i]))
                << guion.Vistos()[i].texto.toStdString();
            // The connection error must carry a reason after its fixed part, so a text of exactly
            // that length fails.
            if (caso.mensajes[i] == errorConexion) {
                EXPECT_EQ(guion.Vistos()[i].titulo, u"Error de Conexion"_s);
                EXPECT_GT(guion.Vistos()[i].texto.size(), errorConexion.size());
            }
        }
        // The search opens only once a plant connection is open.
        EXPECT_EQ(busquedas, caso.elecciones.back() == u"Planta"_s ? 1 : 0);
        EXPECT_EQ(Encabezados(), 0);
        EXPECT_EQ(Enviadas(), 0);
    }
}

// Through the older connector's name too, as the station's own connection string is built.
TEST_F(EnviarVentasTest, UnRegistroSinConexionLlevaAOtraEleccion)
{
    ::Registro().SaveSetting(ajusteVersionConector, u"3.51"_s);
    // Two answers for two boxes: the first dismisses the connection error, after which the list
    // comes back, and the second closes the success message.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar};
    Enviar({u"Perdida"_s, u"Planta"_s});
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(errorConexion));
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
    EXPECT_EQ(guion.Vistos()[1].texto, exito);
    EXPECT_EQ(Encabezados(), 3);
    EXPECT_EQ(Enviadas(), 3);
}

// A plant connection lost before the send or between its statements: the send runs again
// whole, once, and asks nothing.
TEST_F(EnviarVentasTest, LaConexionPerdidaSeReponeSinDuplicar)
{
    // Two moments of loss: "matada" kills the connection on the server before the first statement
    // of the send, "cortada" loses a statement when the transaction is already under way.
    for (const char* caso : {"matada", "cortada"}) {
        SCOPED_TRACE(caso);
        // Both cases share one fixture, so the second needs the plant as the first found it. P1,
        // C1 and the conditions are removed to make the send copy them again; P2 and C2 were
        // seeded and stay.
        Sembrar(p,
                {u"DELETE FROM distribucion"_s, u"DELETE FROM distribucionproducto"_s,
                 u"DELETE FROM producto WHERE Codigo_producto='P1'"_s,
                 u"DELETE FROM cliente WHERE Codigo_cliente='C1'"_s, u"DELETE FROM condpago"_s});
        Sembrar(c, {u"UPDATE documentoventa SET Observaciones_Documento=''"_s});
        const bool matada = qstrcmp(caso, "matada") == 0;
        enLaBusqueda = [this, matada] {
            if (!matada) {
                // The first line's statement never reaches the server.
                proxy.Tragar("INSERT INTO distribucionproducto");
                return;
            }
            // Finds the command's connection from outside: of the sessions on the plant database,
            // the test's own is excluded by its id, and exactly one must remain. Killing by a
            // broader condition could hit the connection the test reads with.
            const std::vector<std::string> ids = Filas(
                c,
                u"SELECT ID FROM information_schema.PROCESSLIST WHERE DB='"_s + planta.Nombre()
                    + u"' AND ID<>"_s + p.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toString());
            ASSERT_EQ(ids.size(), 1u);
            MatarConexion(c, QString::fromStdString(ids[0]).toLongLong());
        };
        // The counter keeps adding up over the process, so only the difference between before and
        // after says anything about this send.
        const qint64 antes = ReintentosDeTransacciones();
        DialogosGuionados guion{Respuesta::Aceptar};
        Enviar({matada ? u"Planta"_s : u"Planta por proxy"_s});
        EXPECT_EQ(ReintentosDeTransacciones() - antes, 1);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, exito);
        // Three headers and three lines (two of V1, one of V2, none of V3) show that nothing from
        // the first attempt survived next to the second; leftovers would push the counts higher.
        EXPECT_EQ(Encabezados(), 3);
        EXPECT_EQ(Lineas(), 3);
        EXPECT_EQ(Planta(u"SELECT COUNT(*) FROM producto WHERE Codigo_producto='P1'"_s),
                  std::vector<std::string>{"1"});
        EXPECT_EQ(Planta(u"SELECT COUNT(*) FROM cliente WHERE Codigo_cliente='C1'"_s),
                  std::vector<std::string>{"1"});
        // The repeated attempt must also use a single folio for all its headers.
        EXPECT_EQ(Planta(u"SELECT COUNT(DISTINCT Folio_Requisicion) FROM distribucion"_s),
                  std::vector<std::string>{"1"});
        EXPECT_EQ(Enviadas(), 3);
    }
}

// When the connection breaks at COMMIT, the sender cannot tell whether the plant kept the rows,
// and sending again could duplicate them. The command is expected to warn, name the sales and
// leave them unmarked. The plant's row count is deliberately not checked here.
TEST_F(EnviarVentasTest, SinRespuestaAlConfirmarNadaSeMarca)
{
    enLaBusqueda = [this] { proxy.Cortar("COMMIT"); };
    DialogosGuionados guion{Respuesta::Aceptar};
    Enviar({u"Planta por proxy"_s});
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso Korvatel"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"V1, V2, V3"_s))
        << guion.Vistos()[0].texto.toStdString();
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"ninguna venta se marcó como enviada"_s));
    EXPECT_EQ(Enviadas(), 0);
}

// A value the plant refuses: the question; No leaves the plant as it was and marks nothing,
// Yes once the plant accepts it sends once.
TEST_F(EnviarVentasTest, UnValorRechazadoPreguntaYNoNoDejaNada)
{
    // The question wraps the server's error between these two texts, so the test checks both ends
    // and looks for the constraint's name in the middle.
    const QString pregunta = u"Indica al Técnico el sig. mensaje:\r\n\r\n"_s;
    const QString alFinal = u"\r\n\r\n\r\n\r\n¿Deseas continuar con el proceso?"_s;
    Sembrar(p,
            {u"ALTER TABLE distribucionproducto ADD CONSTRAINT sin_veinte CHECK (Pedido<>20)"_s});
    {
        // An inner scope, so this script is gone before the next one is created for the second
        // send.
        DialogosGuionados guion{Respuesta::No};
        Enviar({u"Planta"_s});
        ASSERT_EQ(guion.Vistos().size(), 1u);
        const auto& visto = guion.Vistos()[0];
        EXPECT_TRUE(visto.texto.startsWith(pregunta)) << visto.texto.toStdString();
        EXPECT_TRUE(visto.texto.endsWith(alFinal));
        EXPECT_TRUE(visto.texto.contains(u"sin_veinte"_s));
        EXPECT_EQ(visto.titulo, u"Aviso Korvatel"_s);
        EXPECT_EQ(visto.icono, Icono::Advertencia);
        EXPECT_EQ(visto.botones, Botones::SiNo);
        EXPECT_EQ(Encabezados(), 0);
        EXPECT_EQ(Lineas(), 0);
        // Still the one seeded product and, below, the one seeded customer: the catalogue copies
        // belong to the same transaction as the headers and lines, and are undone with them.
        EXPECT_EQ(Planta(u"SELECT COUNT(*) FROM producto"_s), std::vector<std::string>{"1"});
        EXPECT_EQ(Planta(u"SELECT COUNT(*) FROM cliente"_s), std::vector<std::string>{"1"});
        EXPECT_EQ(Enviadas(), 0);
    }
    // Yes to the question, then the button of the success box. The wrapper below drops the
    // constraint just before that Yes is returned, so the repeated attempt meets a table that
    // accepts 20.
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    DialogosConAccion accion(guion, [this] {
        Sembrar(p, {u"ALTER TABLE distribucionproducto DROP CONSTRAINT sin_veinte"_s});
    });
    Enviar({u"Planta"_s});
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(pregunta));
    EXPECT_EQ(guion.Vistos()[1].texto, exito);
    EXPECT_EQ(Encabezados(), 3);
    EXPECT_EQ(Lineas(), 3);
    // The seeded P2 plus P1, copied once although the send was attempted twice.
    EXPECT_EQ(Planta(u"SELECT COUNT(*) FROM producto"_s), std::vector<std::string>{"2"});
    EXPECT_EQ(Enviadas(), 3);
}

// The plant committed but the mark here failed: the user learns which sales to check there.
TEST_F(EnviarVentasTest, LaMarcaFallidaDiceQueVentasRevisar)
{
    // The trigger makes any update of a sale fail while reads still work. The plant is another
    // connection with its own transaction, already committed by then, so it cannot be undone from
    // here: hence three headers there and no mark here.
    Sembrar(c,
            {u"CREATE TRIGGER sin_marca BEFORE UPDATE ON documentoventa FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='marca rechazada'"_s});
    DialogosGuionados guion{Respuesta::Aceptar};
    Enviar({u"Planta"_s});
    ASSERT_EQ(guion.Vistos().size(), 1u);
    const auto& visto = guion.Vistos()[0];
    EXPECT_TRUE(visto.texto.startsWith(u"Las ventas V1, V2, V3 llegaron a la planta"_s))
        << visto.texto.toStdString();
    EXPECT_TRUE(visto.texto.contains(u"marca rechazada"_s));
    EXPECT_EQ(visto.titulo, u"Aviso Korvatel"_s);
    EXPECT_EQ(visto.icono, Icono::Advertencia);
    EXPECT_EQ(Encabezados(), 3);
    EXPECT_EQ(Enviadas(), 0);
}

} // namespace

// Runs eight sends of the same sale at once and expects the folios 1 to 8 with no gap or repeat.
// It uses EnvioVentas directly and stops after writing to the plant, so the sale is not marked and
// all the threads can send it.
TEST_F(EnviarVentasTest, EnviosALaVezTomanFoliosDistintos)
{
    // Even into an empty plant table: each send's folio is taken after its rows are in.
    constexpr int envios = 8;
    Sembrar(c,
            {u"CREATE TABLE "_s + Lista() + u" LIKE foliosfactura"_s,
             u"INSERT INTO "_s + Lista() + u" (Numero, Folio) VALUES (3, 'V3')"_s});
    // Sized in advance, with one position per thread: each thread writes only to its own index, so
    // no lock is needed.
    std::vector<qlonglong> folios(envios, 0);
    std::vector<std::string> fallos(envios);
    {
        // The scope ends after the joins, which must come first: destroying a std::thread that is
        // still joinable terminates the program, and the results may only be read once the threads
        // are done.
        std::vector<std::thread> hilos;
        for (int n = 0; n < envios; ++n)
            hilos.emplace_back([&, n] {
                // Each thread opens its own pair of connections, so the sends compete as separate
                // sessions on the server and do not share a transaction.
                Conexion sucursal;
                Conexion destino;
                if (!sucursal.Abrir(local.Cadena()) || !destino.Abrir(planta.Cadena())) {
                    fallos[n] = "cannot connect";
                    return;
                }
                EnvioVentas envio(sucursal, destino);
                // Reading the list happens before the transaction, on the branch connection; only
                // the writing to the plant is inside it.
                if (!envio.Leer(Lista())) {
                    fallos[n] = envio.Error().Mensaje.toStdString();
                    return;
                }
                const ResultadoTransaccion r =
                    EjecutarEnTransaccion(destino, [&envio] { return envio.EscribirEnPlanta(); });
                // The sender's own error is preferred when it has one; otherwise the transaction's
                // is kept. Either way it is stored as text and compared later in the main thread.
                if (!r)
                    fallos[n] =
                        (envio.Error().Hay() ? envio.Error() : r.error).Mensaje.toStdString();
                else
                    folios[n] = envio.FolioRequisicion();
            });
        for (std::thread& hilo : hilos)
            hilo.join();
    }
    // Compared with eight empty strings, so a failure prints the message of the thread that had
    // it.
    EXPECT_EQ(fallos, std::vector<std::string>(envios));
    // The threads finish in no fixed order, so the folios are sorted before being compared with 1,
    // 2, ... 8.
    std::sort(folios.begin(), folios.end());
    std::vector<qlonglong> esperados(envios);
    std::iota(esperados.begin(), esperados.end(), 1);
    EXPECT_EQ(folios, esperados);
    // V3 has no lines and gives one header per send, so eight rows with eight distinct folios
    // starting at 1 confirm in the table what the senders reported.
    EXPECT_EQ(Planta(u"SELECT COUNT(*), COUNT(DISTINCT Folio_Requisicion), MIN(Folio_Requisicion) "
                     "FROM distribucion"_s),
              (std::vector<std::string>{"8 | 8 | 1"}));
}
