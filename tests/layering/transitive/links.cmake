# The link lines that agree with the table beside this file.
plonkaro_library(plonkaro_display platform/display PkgConfig::SDL2)
plonkaro_library(plonkaro_views views plonkaro_display)
plonkaro_library(plonkaro_app app plonkaro_views)
