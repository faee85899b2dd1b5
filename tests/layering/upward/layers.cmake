# The display tree stands on the rasterizer, not the other way round.
set(layer_table
  "platform/raster|"
  "platform/display|platform/raster"
)
