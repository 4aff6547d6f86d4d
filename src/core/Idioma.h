#pragma once

/// Qt's own widgets format dates of files (the file dialog's "Última modificación" column) by
/// the machine's time locale, not by the program's: this points it at es_MX. Must run before
/// the QApplication is created, by the program and by the test runner alike.
void PrepararIdiomaDelSistema();

/// The program speaks Mexican Spanish whatever the machine's locale: dates, times and numbers
/// of Qt's widgets in the es_MX form, and Qt's own texts (message-box buttons, file dialogs,
/// edit menus) in Spanish when the translations are installed. Called once, right after the
/// application object exists, by the program and by the test runner alike.
void UsarIdiomaDelPrograma();
