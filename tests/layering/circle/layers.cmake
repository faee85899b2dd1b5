# Three folders that would each reach themselves.
set(layer_table
  "art|views"
  "views|app"
  "app|art"
)
