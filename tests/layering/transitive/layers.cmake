# app uses views directly, and the display tree only through views.
set(layer_table
  "platform/display|"
  "views|platform/display"
  "app|views"
)
