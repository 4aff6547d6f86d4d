#pragma once

class QWidget;

/// Shows a document window whose opener counted it in `DocumentosAbiertos`: maximised in the
/// main window, deleted when closed, and no longer counted once it is gone.
void MostrarDocumentoContado(QWidget* ventana);

/// Registers the document window under "FrmDocumentos", the name `AbrirDocumento` opens: each
/// call makes a new maximised child of the main window (alone when there is none), loaded as
/// the dialog protocol says at that moment; and the document search, modal, under
/// "FrmBuscaDocumento".
void RegistrarVentanasDocumentos();
