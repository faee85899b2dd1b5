# app is let use the renderer, though none of its includes needs it.
set(layer_table
  "platform/render|"
  "views|"
  "app|views,platform/render"
)
