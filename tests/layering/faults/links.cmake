# views links the renderer, which its row does not use.
plonkaro_library(plonkaro_render platform/render PkgConfig::SDL2)
plonkaro_library(plonkaro_views views plonkaro_render)
plonkaro_library(plonkaro_app app plonkaro_views plonkaro_render)
