/*
 * Exercises three station helpers: the normalised computer name, the count of running program
 * copies, and the field list that copies a row between tables by column name. Running copies are
 * tracked by mark files in a folder whose path is process-wide state, so the counting test
 * redirects it for its own duration. The field-list tests share a fixture that seeds two tables
 * and keeps a result set open on each; the list is judged by running it as an INSERT and reading
 * the stored row back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "core/servicios/GenerarCamposSet.h"
#include "platform/CopiasPrograma.h"
#include "platform/NombreComputadora.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

TEST(NombreEquipoTest, SinGuionesYEnMinusculas)
{
    // Hyphens are dropped wherever they stand, leading, doubled or trailing: "-A-B--C-" gives
    // "abc". An empty argument stays empty and is not replaced by this machine's name.
    const struct
    {
        const char* computadora;
        const char* equipo;
    } casos[] = {
        {"CAJA-01", "caja01"},
        {"-A-B--C-", "abc"},
        {"MOSTRADOR", "mostrador"},
        {"", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.computadora);
        EXPECT_EQ(modModulo::NombreEquipo(QString::fromUtf8(caso.computadora)).toStdString(),
                  caso.equipo);
    }
    // Without an argument the result must match the one for this machine's own name.
    EXPECT_EQ(modModulo::NombreEquipo(), modModulo::NombreEquipo(NombreComputadora()));
    EXPECT_FALSE(modModulo::NombreEquipo().isEmpty());
}

// Points the marks at a folder of the test's own and back at the default when it ends.
class CarpetaDeCopias
{
public:
    CarpetaDeCopias() { UsarCarpetaCopias(m_carpeta.path()); }
    // This body runs before m_carpeta is destroyed, so the default is back in place before the
    // temporary folder is deleted.
    ~CarpetaDeCopias() { UsarCarpetaCopias(QString()); }
    QString Ruta() const { return m_carpeta.path(); }
    // Counts files on disk, including marks whose process has died, so a test can compare it with
    // what ContarVentanas reports.
    qsizetype Marcas() const
    {
        return QDir(m_carpeta.path()).entryList({u"copia-*.lock"_s}, QDir::Files).size();
    }

private:
    QTemporaryDir m_carpeta;
};

TEST(ContarVentanasTest, CuentaLasCopiasEnMarchaYNoLasQueMurieron)
{
    CarpetaDeCopias carpeta;
    // The count lands in VentanasPrograma, so this call has to be repeated before each reading of
    // it.
    modModulo::ContarVentanas();
    EXPECT_EQ(modModulo::VentanasPrograma, 0);
    ASSERT_TRUE(RegistrarCopiaPrograma());
    ASSERT_TRUE(RegistrarCopiaPrograma()); // once is enough
    modModulo::ContarVentanas();
    EXPECT_EQ(modModulo::VentanasPrograma, 1);

    QProcess otra;
    otra.start(QString::fromUtf8(KORVATEL_COPIA_EN_MARCHA), {carpeta.Ruta()});
    // Waiting for the child's line keeps the count below from running before the child has started
    // up.
    ASSERT_TRUE(otra.waitForReadyRead(20000)) << otra.errorString();
    EXPECT_EQ(otra.readLine().trimmed().toStdString(), "lista");
    modModulo::ContarVentanas();
    EXPECT_EQ(modModulo::VentanasPrograma, 2);

    // Killed, it leaves its mark behind with nobody holding it.
    otra.kill();
    ASSERT_TRUE(otra.waitForFinished(20000));
    // Read before counting again: both marks are still on disk here, and it is the next
    // ContarVentanas that removes the one without a holder.
    EXPECT_EQ(carpeta.Marcas(), 2);
    modModulo::ContarVentanas();
    EXPECT_EQ(modModulo::VentanasPrograma, 1);
    EXPECT_EQ(carpeta.Marcas(), 1); // and the stale one is gone

    RetirarCopiaPrograma();
    modModulo::ContarVentanas();
    EXPECT_EQ(modModulo::VentanasPrograma, 0);
}

class GenerarCamposSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables differ in column order, types, widths and letter case, and each has a column
        // the other lacks. Row 1 is filler, so a copy taken from the wrong position would show at
        // once.
        Sembrar(c,
                {
                    u"CREATE TABLE origen (Cantidad int, Codigo varchar(30), Nombre varchar(60), "
                    "Notas varchar(40), Precio double, Alta date, Cambio datetime, "
                    "Importe decimal(10,2), Largo varchar(100), Vacio varchar(10), minusculas "
                    "varchar(10), SoloOrigen int) DEFAULT CHARSET=utf8"_s,
                    u"CREATE TABLE destino (Id int auto_increment PRIMARY KEY, Cambio datetime, "
                    "Codigo varchar(10), Nombre text, Notas int default 5, Precio double, Cantidad "
                    "int, "
                    "Alta date, Importe decimal(10,2), Largo varchar(5), Vacio varchar(10) default "
                    "'def', Minusculas varchar(10) default 'def', SoloDestino int default 7) "
                    "DEFAULT CHARSET=utf8"_s,
                    u"INSERT INTO origen VALUES (1, 'X', 'X', 'X', 1, NULL, NULL, 1, 'X', 'X', "
                    u"'X', 1), "
                    "(2, 'ABCDEFGHIJKLMNOP', 'Ferretería Núñez', 'nota', 12.5, '2024-02-29', "
                    "'2024-03-01 17:05:09', 1234.56, 'texto largo', NULL, 'm', 9)"_s,
                });
        // The ordering makes position 2 the row with Cantidad 2. The second query matches nothing
        // and supplies only the columns of destino.
        ASSERT_TRUE(origen.Abrir(c, u"SELECT * FROM origen ORDER BY Cantidad"_s));
        ASSERT_TRUE(destino.Abrir(c, u"SELECT * FROM destino WHERE 1=0"_s));
    }

    BaseDePrueba bd;
    // Refers to the connection held by bd, so bd must stay declared first.
    Conexion& c = bd.ConexionPrueba();
    ConjuntoDatos origen;
    ConjuntoDatos destino;
};

TEST_F(GenerarCamposSetTest, CopiaPorNombreEnElOrdenDelDestino)
{
    const CamposSet campos = GenerarCamposSet(origen, 2, destino, 1);
    // Vacio is missing because its source value is NULL, and Minusculas because "minusculas"
    // differs in case. Both then take their column default on insertion.
    EXPECT_EQ(campos.lista.toStdString(),
              "`Cambio`=?,`Codigo`=?,`Nombre`=?,`Notas`=?,`Precio`=?,`Cantidad`=?,`Alta`=?,"
              "`Importe`=?,`Largo`=?");
    ASSERT_EQ(campos.valores.size(), 9);
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO destino SET "_s + campos.lista, campos.valores))
        << c.UltimoError().Mensaje;

    auto rs = c.Consultar(u"SELECT DATE_FORMAT(Cambio, '%Y-%m-%d %H:%i:%s'), Codigo, Nombre, "
                          u"Notas, Precio, Cantidad, Alta, "
                          "Importe, Largo, Vacio, Minusculas, SoloDestino FROM destino"_s);
    ASSERT_TRUE(rs && rs->Siguiente());
    // Values change to fit the target: the 16 letters of Codigo end as 10, "texto largo" becomes
    // "texto" in a varchar(5), and "nota" in an int column becomes 0. The last three are defaults.
    const char* esperado[] = {"2024-03-01 17:05:09",
                              "ABCDEFGHIJ",
                              "Ferretería Núñez",
                              "0",
                              "12.5",
                              "2",
                              "2024-02-29",
                              "1234.56",
                              "texto",
                              "def",
                              "def",
                              "7"};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Texto(rs->Valor(i)), esperado[i]);
    }
}

TEST_F(GenerarCamposSetTest, NadaQueCopiar)
{
    ConjuntoDatos vacio;
    ASSERT_TRUE(vacio.Abrir(c, u"SELECT * FROM origen WHERE 1=0"_s));
    ConjuntoDatos ajeno;
    ASSERT_TRUE(ajeno.Abrir(c, u"SELECT Vacio AS otra FROM origen"_s));
    // Positions start at 1, so with two rows both 0 and 3 fall outside. The alias in ajeno hides
    // the one name it would have shared.
    const struct
    {
        const char* caso;
        const ConjuntoDatos& de;
        qsizetype posicion;
    } casos[] = {
        {"no rows", vacio, 1},
        {"row 0", origen, 0},
        {"row past the end", origen, 3},
        {"no name in common", ajeno, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const CamposSet campos = GenerarCamposSet(caso.de, caso.posicion, destino, 1);
        EXPECT_TRUE(campos.lista.isEmpty());
        EXPECT_TRUE(campos.valores.isEmpty());
    }
}

} // namespace
