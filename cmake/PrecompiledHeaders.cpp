// Compiles the shared precompiled headers of the libraries (korvel_pch).
