/*
 * Reads what Qt itself shows a user: file dialog labels and columns, file kinds, dates, password
 * masks and window icons. Each test builds a Qt object or asks for a locale and compares the text
 * or icon it gives. None of them installs a translation, a locale or an icon, so the process must
 * have its QApplication set up that way before they run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// What the backup's save dialog shows a user, read from a dialog of Qt's own.
TEST(IdiomaTest, ElDialogoDeArchivosHablaEspanol)
{
    QFileDialog dialogo(nullptr, u"Indicar Directorio para el respaldo"_s);
    // Qt's own dialog builds the QFileSystemModel looked up further down; a platform dialog need
    // not have one.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    const struct
    {
        QFileDialog::DialogLabel etiqueta;
        const char* ingles;
    } etiquetas[] = {
        {QFileDialog::LookIn, "Look in:"},         {QFileDialog::FileName, "File &name:"},
        {QFileDialog::FileType, "Files of type:"}, {QFileDialog::Accept, "&Save"},
        {QFileDialog::Reject, "Cancel"},
    };
    for (const auto& caso : etiquetas) {
        SCOPED_TRACE(caso.ingles);
        QString texto = dialogo.labelText(caso.etiqueta);
        EXPECT_FALSE(texto.isEmpty());
        // Mnemonics are stripped from both sides, so "Save" against "&Save" still counts as
        // untranslated. An empty text would differ from the English one too, hence the check
        // before this.
        EXPECT_NE(texto.remove(u'&'), QString::fromUtf8(caso.ingles).remove(u'&'));
    }

    const auto* modelo = dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(modelo, nullptr);
    const char* columnas[] = {"Name", "Size", "Type", "Date Modified"};
    for (int columna = 0; columna < 4; ++columna) {
        SCOPED_TRACE(columnas[columna]);
        EXPECT_NE(modelo->headerData(columna, Qt::Horizontal).toString(),
                  QString::fromUtf8(columnas[columna]));
    }

    // The "Tipo" column, which Qt's Spanish file leaves in English for folders and for files
    // of a kind the MIME database does not know.
    QTemporaryDir carpeta;
    const QFileIconProvider tipos;
    EXPECT_EQ(tipos.type(QFileInfo(carpeta.path())), u"Carpeta"_s);
    for (const QString& nombre : {u"respaldo.sql"_s, u"respaldo.zqx9"_s, u"respaldo"_s}) {
        SCOPED_TRACE(nombre.toStdString());
        QFile archivo(carpeta.filePath(nombre));
        // The kind is worked out from a file on disk, so each one must exist. The names cover a
        // known extension, an unknown one and none.
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("-- x\n");
        archivo.close();
        const QString tipo = tipos.type(QFileInfo(archivo.fileName()));
        EXPECT_FALSE(tipo.isEmpty());
        EXPECT_FALSE(tipo.contains(u"File"_s)) << tipo.toStdString();
    }
}

// The file dialog dates files by the system locale, which the program points at es_MX.
TEST(IdiomaTest, LasFechasDeArchivosVanComoEnMexico)
{
    const QDateTime momento(QDate(2026, 12, 17), QTime(9, 5));
    const QLocale mexico(QLocale::Spanish, QLocale::Mexico);
    // Compared with Qt's own es_MX output and not with a literal, because short formats can change
    // with Qt's locale data.
    EXPECT_EQ(QLocale::system().toString(momento, QLocale::ShortFormat),
              mexico.toString(momento, QLocale::ShortFormat));
    EXPECT_EQ(QLocale().toString(momento.date(), QLocale::LongFormat),
              u"jueves, 17 de diciembre de 2026"_s);
}

TEST(IdiomaTest, UnaCajaDeContrasenaMuestraAsteriscos)
{
    QLineEdit caja;
    caja.setEchoMode(QLineEdit::Password);
    caja.setText(u"clave ñ"_s);
    EXPECT_EQ(caja.displayText(), u"*******"_s);
    // This mode shows plain text only while the user types; setText is not typing, so the 7
    // characters stay masked.
    caja.setEchoMode(QLineEdit::PasswordEchoOnEdit);
    EXPECT_EQ(caja.displayText(), u"*******"_s);
}

TEST(IdiomaTest, LasVentanasLlevanElIconoDelPrograma)
{
    const QIcon icono = QApplication::windowIcon();
    ASSERT_FALSE(icono.isNull());
    EXPECT_FALSE(icono.pixmap(32, 32).toImage().isNull());
    QWidget ventana;
    // A widget without an icon of its own falls back to the application's. Equal cache keys mean
    // the same icon, not a similar one.
    EXPECT_EQ(ventana.windowIcon().cacheKey(), icono.cacheKey());
}

} // namespace
