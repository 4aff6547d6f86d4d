#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/Almacenes.h"
#include "shell/RegistroAlmacenes.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString pedirNombre = u"Ingrese el Nombre del Nuevo Almacen.\r\n"
                            "Use solo letras(A-Z) y numeros(0-9).\r\n"
                            "No usar espacios, en su lugar use guión bajo."_s;
const QString preguntaReusar = u"¿Deseas utilizar el registro de existencias que ya existe?, "
                               "elige no, para comenzar el inventario en ceros."_s;
// A std::string, unlike the texts above, because Filas returns each row as one std::string with
// its columns joined by " | ".
const std::string descripcion = "Texto - Nombre de cada uno de los almacenes que tiene la empresa.";

// The plain test user lacks this right, and the commands would stop at the refusal message.
clsPermisosUsuario ConPermiso()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.ModificarTablas = 1;
    return usuario;
}

// A company database whose user may change tables, with the commands registered as main()
// registers them.
class AlmacenesTest : public ::testing::Test
{
protected:
    // Makes the commands reachable by name through RegistroVentanas::Abrir; other tests call the
    // Mnu functions directly.
    void SetUp() override { RegistrarVentanasAlmacenes(); }

    // Warehouses 01, 02 and 04 in use, 03 removed earlier: `almacen` has five columns, and
    // product P1 has stock in each of them.
    void TresAlmacenesYUnHueco()
    {
        // The rows are inserted by position, so the columns must be added in this order. P1 then
        // holds the warehouse's number in each column and P2 that number plus 4: a result of 2 and
        // 6 can only come from column 02. The gap is 03, which has a column but no row in dato.
        Sembrar(c,
                {u"ALTER TABLE almacen ADD Almacen01 double default 0, "
                 "ADD Almacen02 double default 0, ADD Almacen03 double default 0, "
                 "ADD Almacen04 double default 0"_s,
                 u"INSERT INTO almacen VALUES ('P1', 1, 2, 3, 4), ('P2', 5, 6, 7, 8)"_s,
                 u"INSERT INTO dato VALUES ('Almacen01', 'Central', 'Texto'), "
                 "('Almacen02', 'Sur', 'Texto'), ('Almacen04', 'Norte', 'Texto')"_s});
    }

    // Sorted by key, so tests can compare the whole list or pick a warehouse by its position.
    std::vector<std::string> Datos()
    {
        return Filas(c, u"SELECT Dato, Valor FROM dato WHERE Dato LIKE 'Almacen%' ORDER BY Dato"_s);
    }

    // Takes the two-digit number and gives one entry per product, P1 before P2. The query fails if
    // the column does not exist, so it also proves that the column is there.
    std::vector<std::string> Existencias(const QString& numero)
    {
        return Filas(c, u"SELECT Almacen"_s + numero + u" FROM almacen ORDER BY Codigo"_s);
    }

    // The removal dialog in mode 12 choosing `numero`, or closed without a choice.
    void ElegirEnEliminar(const QString& numero, const QString& nombre)
    {
        // Takes the place of the real dialog. The number and name are copied into the lambda
        // because it runs long after this method has returned.
        RegistroVentanas::Registrar(u"FrmEliminar"_s, [this, numero, nombre] {
            // EstadoDialogo carries the mode into the dialog and the outcome back out, so the mode
            // must be read before the next line overwrites it.
            modoVisto = modModulo::EstadoDialogo;
            // An empty number stands for a dialog closed without a choice: state 0 and empty
            // parameters.
            modModulo::EstadoDialogo = numero.isEmpty() ? 0 : 1;
            modModulo::ParametroDialogo1 = numero;
            modModulo::ParametroDialogo2 = nombre;
        });
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, ConPermiso()};
    // Stays at -1 as long as the removal dialog has not been opened.
    int modoVisto = -1;
};

TEST_F(AlmacenesTest, ElPrimerAlmacenEsEl01YCreaSuColumna)
{
    // A product that exists before the warehouse does: its stock in the new column has to read 0,
    // not NULL.
    Sembrar(c, {u"INSERT INTO almacen (Codigo) VALUES ('P1')"_s});
    DialogosGuionados guion;
    guion.ResponderEntrada(u"Central_1"_s);
    ASSERT_TRUE(RegistroVentanas::Abrir(u"AgregarAlmacen"_s));
    // Only the name is asked. There is no old column for 01, so the question about reusing its
    // stock must not appear.
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].tipo, DialogosGuionados::Tipo::Entrada);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Nombre del Almacen"_s);
    EXPECT_EQ(guion.Vistos()[0].texto, pedirNombre);
    EXPECT_EQ(Filas(c, u"SELECT Dato, Valor, Descripcion FROM dato WHERE Dato LIKE 'Almacen%'"_s),
              std::vector<std::string>{"Almacen01 | Central_1 | " + descripcion});
    EXPECT_EQ(Existencias(u"01"_s), std::vector<std::string>{"0"});
}

TEST_F(AlmacenesTest, ElHuecoSeReusaYLaRespuestaDecideLasExistencias)
{
    TresAlmacenesYUnHueco();
    // No sets the old figures 3 and 7 to zero, Si keeps them.
    const struct
    {
        Respuesta respuesta;
        std::vector<std::string> existencias;
    } casos[] = {{Respuesta::No, {"0", "0"}}, {Respuesta::Si, {"3", "7"}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(int(caso.respuesta));
        // Brings back the gap for each round: the first one leaves zeros in column 03 and a row
        // for it in dato, and without this the second would find no free number with stock.
        Sembrar(c,
                {u"UPDATE almacen SET Almacen03=IF(Codigo='P1', 3, 7)"_s,
                 u"DELETE FROM dato WHERE Dato='Almacen03'"_s});
        // Replies to messages go into the constructor and typed texts through ResponderEntrada.
        // Both kinds of dialog land in Vistos in the order shown, so the name is entry 0 and the
        // question entry 1.
        DialogosGuionados guion{caso.respuesta};
        guion.ResponderEntrada(u"Oriente"_s);
        MnuAgregarAlmacen();
        ASSERT_EQ(guion.Vistos().size(), 2u);
        const auto& pregunta = guion.Vistos()[1];
        EXPECT_EQ(pregunta.texto, preguntaReusar);
        EXPECT_EQ(pregunta.titulo, u"Aviso"_s);
        EXPECT_EQ(pregunta.icono, Icono::Pregunta);
        EXPECT_EQ(pregunta.botones, Botones::SiNo);
        EXPECT_EQ(pregunta.porDefecto, Respuesta::No);
        EXPECT_EQ(Datos(),
                  (std::vector<std::string>{"Almacen01 | Central", "Almacen02 | Sur",
                                            "Almacen03 | Oriente", "Almacen04 | Norte"}));
        EXPECT_EQ(Existencias(u"03"_s), caso.existencias);
        // The neighbouring column keeps its figures, so the zeros went to column 03 alone.
        EXPECT_EQ(Existencias(u"02"_s), (std::vector<std::string>{"2", "6"}));
    }
}

TEST_F(AlmacenesTest, QuitarConNoPoneCerosBorraElDatoYConservaLaColumna)
{
    TresAlmacenesYUnHueco();
    ElegirEnEliminar(u"02"_s, u"Sur"_s);
    {
        // The script lives in its own block, so the second half of the test starts with a new one
        // and an empty record.
        DialogosGuionados guion{Respuesta::No};
        ASSERT_TRUE(RegistroVentanas::Abrir(u"EliminarAlmacen"_s));
        EXPECT_EQ(modoVisto, 12);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"Deseas conservar el registro de existencias que tenia el almacén: ''Sur''"_s);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    }
    EXPECT_EQ(Datos(), (std::vector<std::string>{"Almacen01 | Central", "Almacen04 | Norte"}));
    // Reading zeros rather than failing shows that the column outlived its warehouse, which is
    // what the second half builds on.
    EXPECT_EQ(Existencias(u"02"_s), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Existencias(u"01"_s), (std::vector<std::string>{"1", "5"}));

    // The next warehouse takes number 02 and finds its column again.
    DialogosGuionados guion{Respuesta::Si};
    guion.ResponderEntrada(u"Poniente"_s);
    MnuAgregarAlmacen();
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, preguntaReusar);
    EXPECT_EQ(Datos(),
              (std::vector<std::string>{"Almacen01 | Central", "Almacen02 | Poniente",
                                        "Almacen04 | Norte"}));
}

TEST_F(AlmacenesTest, QuitarConSiConservaYSinEleccionNoHaceNada)
{
    TresAlmacenesYUnHueco();
    ElegirEnEliminar(u"04"_s, u"Norte"_s);
    {
        DialogosGuionados guion{Respuesta::Si};
        MnuEliminarAlmacen();
    }
    EXPECT_EQ(Datos(), (std::vector<std::string>{"Almacen01 | Central", "Almacen02 | Sur"}));
    // The figures stay although the warehouse no longer has a row in dato.
    EXPECT_EQ(Existencias(u"04"_s), (std::vector<std::string>{"4", "8"}));

    // Closed without a choice, or a number that is not a warehouse's: no question, no change.
    for (const QString& numero : {QString(), u"2'; DROP TABLE almacen; --"_s, u"00"_s}) {
        SCOPED_TRACE(numero);
        // "00" has two digits but lies below 01, the first number, and the longer text is no
        // number at all. Both are turned down before the question, just like the empty choice.
        ElegirEnEliminar(numero, u"Sur"_s);
        DialogosGuionados guion;
        MnuEliminarAlmacen();
        EXPECT_TRUE(guion.Vistos().empty());
        EXPECT_EQ(Datos(), (std::vector<std::string>{"Almacen01 | Central", "Almacen02 | Sur"}));
    }
}

TEST_F(AlmacenesTest, SiNoSePuedenPonerCerosElAlmacenSeQueda)
{
    // A warehouse whose column is missing: zeroing fails, so its row must stay too.
    TresAlmacenesYUnHueco();
    // A row without its column makes the update to zero fail. The stock must therefore be cleared
    // before the row is deleted: the other way round, the warehouse would be gone with its figures
    // still unchanged.
    Sembrar(c, {u"INSERT INTO dato VALUES ('Almacen07', 'Roto', 'Texto')"_s});
    ElegirEnEliminar(u"07"_s, u"Roto"_s);
    // The first reply goes to the question about keeping the stock, the second closes the failure
    // message.
    DialogosGuionados guion{Respuesta::No, Respuesta::Aceptar};
    MnuEliminarAlmacen();
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, u"No se pudo eliminar el almacén."_s);
    // 07 is the highest number and Datos sorts, so the surviving row is the last one.
    EXPECT_EQ(Datos().back(), "Almacen07 | Roto");
}

TEST_F(AlmacenesTest, UnNumeroDadoEntretantoAOtroAlmacenNoSeQuita)
{
    // Chosen as "Sur"; meanwhile another station removed it and gave 02 to "Oeste".
    TresAlmacenesYUnHueco();
    ElegirEnEliminar(u"02"_s, u"Sur"_s);
    // The scripted dialog still answers "Sur" for 02 while the table now says "Oeste". The command
    // has to compare the name as well as the number before it removes anything.
    Sembrar(c, {u"UPDATE dato SET Valor='Oeste' WHERE Dato='Almacen02'"_s});
    DialogosGuionados guion{Respuesta::No, Respuesta::Aceptar};
    MnuEliminarAlmacen();
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, u"No se pudo eliminar el almacén."_s);
    EXPECT_EQ(Datos(),
              (std::vector<std::string>{"Almacen01 | Central", "Almacen02 | Oeste",
                                        "Almacen04 | Norte"}));
    // The reply was No, which asks for zeros, yet the figures of the new owner of 02 must remain.
    EXPECT_EQ(Existencias(u"02"_s), (std::vector<std::string>{"2", "6"}));
}

TEST_F(AlmacenesTest, UnNombreNoValidoORepetidoSePideOtraVez)
{
    TresAlmacenesYUnHueco();
    // Blanks, accents, ñ and hyphens are not allowed, and a name in use is refused whatever its
    // case: "CENTRAL" collides with "Central" and "sur" with "Sur".
    const QString rechazados[] = {u"Mi Almacen"_s, u"Almacén"_s, u"Niño"_s,
                                  u"CENTRAL"_s,    u"sur"_s,     u"Bodega-1"_s};
    DialogosGuionados guion{Respuesta::Si};
    for (const QString& nombre : rechazados)
        guion.ResponderEntrada(nombre);
    guion.ResponderEntrada(u"Bodega_1"_s);
    MnuAgregarAlmacen();
    // Six refused names and one accepted make seven prompts. The question about reusing column 03
    // follows as the eighth dialog, which is what the Si is for.
    const size_t entradas = std::size(rechazados) + 1;
    ASSERT_EQ(guion.Vistos().size(), entradas + 1);
    for (size_t i = 0; i < entradas; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guion.Vistos()[i].tipo, DialogosGuionados::Tipo::Entrada);
        EXPECT_EQ(guion.Vistos()[i].texto, pedirNombre);
    }
    // The list is 01, 02, 03, 04, so index 2 is the gap that was filled.
    EXPECT_EQ(Datos().at(2), "Almacen03 | Bodega_1");
}

TEST_F(AlmacenesTest, CancelarOVacioTerminaSinCambios)
{
    // No value means the prompt was cancelled, an empty text that it was accepted with nothing
    // typed. Unlike a bad name, neither leads to a second prompt.
    for (const std::optional<QString>& respuesta :
         {std::optional<QString>(), std::optional(QString())}) {
        SCOPED_TRACE(respuesta.has_value());
        DialogosGuionados guion;
        guion.ResponderEntrada(respuesta);
        MnuAgregarAlmacen();
        EXPECT_EQ(guion.Vistos().size(), 1u);
        EXPECT_TRUE(Datos().empty());
        // The table still has just its one original column, so no warehouse column was added
        // before the name was known.
        EXPECT_EQ(Filas(c,
                        u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                        "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='almacen'"_s),
                  std::vector<std::string>{"1"});
    }
}

TEST_F(AlmacenesTest, ConNoventaYNueveNoSeAgregaOtro)
{
    QStringList valores;
    // Pads the number to two digits and fills both places: 1 gives ('Almacen01', 'A01', 'Texto').
    for (int i = 1; i <= 99; ++i)
        valores << u"('Almacen%1', 'A%1', 'Texto')"_s.arg(i, 2, 10, QLatin1Char('0'));
    Sembrar(c, {u"INSERT INTO dato VALUES "_s + valores.join(u", "_s)});
    DialogosGuionados guion{Respuesta::Aceptar};
    MnuAgregarAlmacen();
    // The limit is checked before the name is asked for: the only dialog is a message, not a
    // prompt. A hundredth number would not fit the two digits of the key.
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].tipo, DialogosGuionados::Tipo::Mensaje);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"La empresa ya tiene 99 almacenes, no es posible agregar otro."_s);
    EXPECT_EQ(Datos().size(), 99u);
}

TEST_F(AlmacenesTest, CadaComandoPideSuPermiso)
{
    const QString rechazo = u"Este usuario no tiene permiso para realizar esta acción.\r\n"
                            "Debe tener activo el permiso: ''"_s;
    // Pairs each command with the right that the refusal message must name.
    const struct
    {
        const char* comando;
        const char* permiso;
    } casos[] = {{"AgregarAlmacen", "ModificarTablas"},
                 {"EliminarAlmacen", "ModificarTablas"},
                 {"RespaldarDatos", "Configuraciones"}};
    // Replaces the user of the fixture, who may change tables, with one who has neither right.
    modModulo::UsuarioActual =
        std::make_unique<clsPermisosUsuario>(SesionDePrueba::UsuarioDePrueba());
    // The removal dialog closes without a choice, so an authorised removal ends there and changes
    // nothing for the next rounds.
    ElegirEnEliminar(QString(), QString());
    // The authorising dialog returns only a user name, so the rights of that user have to be found
    // in this table.
    Sembrar(c,
            {u"INSERT INTO usuario (Usuario, ModificarTablas, Configuraciones) "
             "VALUES ('jefe', 1, 1), ('cajero', 0, 0)"_s});
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comando);
        const QString comando = QString::fromUtf8(caso.comando);
        // No one authorises: refused before anything is asked.
        RegistroVentanas::Quitar(u"FrmUsuario"_s);
        {
            DialogosGuionados guion{Respuesta::Aceptar};
            // Abrir is true although the command was refused: it does not tell whether the command
            // did its work.
            ASSERT_TRUE(RegistroVentanas::Abrir(comando));
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto, rechazo + QString::fromUtf8(caso.permiso) + u"''"_s);
        }
        // A supervisor without the right is refused too; one with it lets the command run.
        for (const char* autoriza : {"cajero", "jefe"}) {
            SCOPED_TRACE(autoriza);
            // Stands in for the dialog where another user authorises: state 1 for accepted, and
            // the user's name in the first parameter.
            RegistroVentanas::Registrar(u"FrmUsuario"_s, [autoriza] {
                modModulo::EstadoDialogo = 1;
                modModulo::ParametroDialogo1 = QString::fromUtf8(autoriza);
            });
            const bool jefe = qstrcmp(autoriza, "jefe") == 0;
            DialogosGuionados guion{Respuesta::Aceptar};
            // Cancels the name prompt and, on the next line, the file prompt, so an allowed
            // command stops at its first dialog without adding a warehouse or writing a backup.
            guion.ResponderEntrada(std::nullopt);
            guion.ResponderArchivo(std::nullopt);
            guion.PermitirMas();
            // Cleared in every round, so that a 12 left by an earlier one is not taken for this
            // one's dialog.
            modoVisto = -1;
            ASSERT_TRUE(RegistroVentanas::Abrir(comando));
            // The first thing shown: the refusal, or the command's own first dialog (the
            // removal's stand-in dialog shows nothing).
            const auto primero = guion.Vistos().empty() ? std::optional<DialogosGuionados::Tipo>()
                                                        : guion.Vistos()[0].tipo;
            if (!jefe) {
                EXPECT_EQ(primero, DialogosGuionados::Tipo::Mensaje);
                EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(rechazo));
            } else if (comando == u"AgregarAlmacen"_s) {
                EXPECT_EQ(primero, DialogosGuionados::Tipo::Entrada);
            } else if (comando == u"RespaldarDatos"_s) {
                EXPECT_EQ(primero, DialogosGuionados::Tipo::GuardarArchivo);
            } else {
                EXPECT_EQ(primero, std::nullopt);
            }
            if (comando == u"EliminarAlmacen"_s) {
                // Here modoVisto tells the two cases apart: 12 when the removal dialog was opened,
                // -1 when the refusal came first.
                EXPECT_EQ(modoVisto, jefe ? 12 : -1);
            }
        }
    }
}

} // namespace
