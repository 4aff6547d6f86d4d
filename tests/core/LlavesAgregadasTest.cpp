#include <gtest/gtest.h>

#include "core/actualizacion/LlavesAgregadas.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

TEST(LlavesAgregadasTest, CadaTablaTieneLlaveYLasSentenciasSinColumnasLaVenComoAntes)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    const QString sinLlave =
        u"SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA=DATABASE() "
        "AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS k WHERE "
        "k.TABLE_SCHEMA=t.TABLE_SCHEMA AND k.TABLE_NAME=t.TABLE_NAME AND "
        "k.CONSTRAINT_TYPE='PRIMARY KEY')"_s;
    EXPECT_EQ(Filas(c, sinLlave), std::vector<std::string>{});
    EXPECT_EQ(Filas(c,
                    u"SELECT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS WHERE "
                    "TABLE_SCHEMA=DATABASE() AND INDEX_NAME IN ('FolioTabla','FolioDocumento') "
                    "AND SEQ_IN_INDEX=1 ORDER BY TABLE_NAME"_s),
              (std::vector<std::string>{"documentoaux | FolioTabla",
                                        "documentodescripcion | FolioDocumento"}));

    // Positional statements still fill the table's own columns.
    Sembrar(c,
            {u"INSERT INTO lista_compra VALUES ('Harina')"_s,
             u"INSERT INTO lista_compra VALUES ('Sal')"_s,
             u"INSERT INTO agrupacion VALUES ('KIT','A',2,1)"_s});
    EXPECT_EQ(Filas(c, u"SELECT * FROM lista_compra ORDER BY 1"_s),
              (std::vector<std::string>{"Harina", "Sal"}));
    EXPECT_EQ(Filas(c, u"SELECT * FROM agrupacion"_s), std::vector<std::string>{"KIT | A | 2 | 1"});

    // Once there, nothing is added again.
    EXPECT_TRUE(AgregarLlaves(c)) << c.UltimoError().Mensaje.toStdString();
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                             "TABLE_SCHEMA=DATABASE() AND COLUMN_NAME='IdFila'"_s)
                  .toInt(),
              7);
}

TEST(LlavesAgregadasTest, UnaTablaQueYaTieneLlaveLaConserva)
{
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    Sembrar(c,
            {u"CREATE TABLE pago (Folio_pago varchar(15) NOT NULL, PRIMARY KEY (Folio_pago)) "
             "ENGINE=InnoDB"_s,
             u"CREATE TABLE instruccion (InstruccionSQL text, Descripcion text) ENGINE=InnoDB"_s});
    ASSERT_TRUE(AgregarLlaves(c)) << c.UltimoError().Mensaje.toStdString();
    EXPECT_EQ(Filas(c,
                    u"SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                    "WHERE TABLE_SCHEMA=DATABASE() AND CONSTRAINT_NAME='PRIMARY' "
                    "ORDER BY TABLE_NAME"_s),
              (std::vector<std::string>{"instruccion | IdFila", "pago | Folio_pago"}));
}
