-- Puts the example workbooks' rows, and what the program said of them, into the guide's
-- pages in place of the divs that ask for it (kestravo_libros_de_ejemplo and salidas.sh
-- wrote them, one tab-separated line per item):
--
--   ::: {.observaciones libro="compras" regla="igv"}     the review's observations
--   ::: {.resumen libro="compras-correcto"}              the review's resumen
--   ::: {.hallazgos caso="compras" clase="anulado"}      the reconciliation's findings
--   ::: {.caja caso="columna"}                           a message box
--   ::: {.caja caso="antiguo" titulo="Error" antes="No se pudo leer el Excel: "}
--                                                        a box whose text ends in that failure's words
--   ::: {.comando caso="convertir"}                      a command line and what it prints
--   ::: {.fila libro="compras_correcto" fila="2"}        a row of an example workbook
--   ::: {.linea libro="compras_correcto" linea="1"}      a line of the TXT it converts into
--
-- A div that finds nothing stops the build: a guide whose example the program no longer
-- gives is a guide to fix. A picture that does not exist yet shows as a framed note.

local salidas, carpeta
local tablas = {}

local function texto_de(campo)
  local escapes = { n = "\n", t = "\t", r = "\r", ["\\"] = "\\" }
  return (campo:gsub("\\(.)", escapes))
end

-- The lines of <nombre>.tsv in `dentro` (the outputs' folder unless told), each split into
-- its fields.
local function tabla(nombre, dentro)
  local ruta = (dentro or salidas) .. "/" .. nombre .. ".tsv"
  if tablas[ruta] then return tablas[ruta] end
  local archivo = io.open(ruta, "r")
  if not archivo then error("falta " .. ruta .. ": make guia lo escribe") end
  local filas = {}
  for linea in archivo:lines() do
    local campos = {}
    for campo in (linea .. "\t"):gmatch("([^\t]*)\t") do campos[#campos + 1] = texto_de(campo) end
    filas[#filas + 1] = campos
  end
  archivo:close()
  tablas[ruta] = filas
  return filas
end

local function atributo(div, nombre)
  local valor = div.attributes[nombre]
  if not valor or valor == "" then error("un div ." .. div.classes[1] .. " sin " .. nombre) end
  return valor
end

-- A text as it stands, its line breaks kept.
local function lineas(texto)
  local inlines = pandoc.List()
  local primera = true
  for linea in (texto .. "\n"):gmatch("(.-)\n") do
    if not primera then inlines:insert(pandoc.LineBreak()) end
    inlines:insert(pandoc.Str(linea))
    primera = false
  end
  return inlines
end

local function donde(fila, columna, valor)
  local partes = pandoc.List()
  if fila == "0" then
    partes:insert(pandoc.Strong({ pandoc.Str("Datos del contribuyente") }))
  elseif fila == "1" then
    partes:insert(pandoc.Strong({ pandoc.Str("Fila 1 (encabezados)") }))
  else
    partes:insert(pandoc.Strong({ pandoc.Str("Fila " .. fila) }))
  end
  if columna ~= "" then
    partes:insert(pandoc.Str(" · "))
    partes:insert(pandoc.Code(columna))
  end
  if valor ~= "" and valor ~= columna then
    partes:insert(pandoc.Str(" · valor «"))
    partes:extend(lineas(valor))
    partes:insert(pandoc.Str("»"))
  end
  return partes
end

local function observaciones(div)
  local libro, regla = atributo(div, "libro"), atributo(div, "regla")
  local bloques = pandoc.List()
  for _, o in ipairs(tabla("observaciones")) do
    if o[1] == libro and o[5] == regla then
      local cabeza = donde(o[2], o[3], o[4])
      cabeza:insert(pandoc.Space())
      cabeza:insert(pandoc.Span({ pandoc.Str(o[6]) }, pandoc.Attr("", { "gravedad" })))
      bloques:insert(pandoc.Div({ pandoc.Para(cabeza), pandoc.Para(lineas(o[7])) },
                                pandoc.Attr("", { "observacion", o[6] })))
    end
  end
  if #bloques == 0 then error("la revisión de " .. libro .. " no da ninguna observación " .. regla) end
  return bloques
end

-- Where the user finds a finding: the document, the workbook's row, the proposal's line.
local function hallazgos(div)
  local caso, clase = atributo(div, "caso"), atributo(div, "clase")
  local bloques = pandoc.List()
  for _, h in ipairs(tabla("hallazgos")) do
    if h[1] == caso and h[2] == clase then
      local cabeza = pandoc.List({ pandoc.Strong({ pandoc.Str(h[5] .. "-" .. h[6]) }),
                                   pandoc.Str(" · tipo " .. h[4]) })
      if h[7] ~= "" then cabeza:insert(pandoc.Str(" · fila " .. h[7] .. " del libro")) end
      if h[8] ~= "" then
        cabeza:insert(pandoc.Str(" · "))
        cabeza:insert(pandoc.Code(h[8]))
        cabeza:insert(pandoc.Str(", línea " .. h[9]))
      end
      cabeza:insert(pandoc.Space())
      cabeza:insert(pandoc.Span({ pandoc.Str(clase) }, pandoc.Attr("", { "clase" })))
      bloques:insert(pandoc.Div({ pandoc.Para(cabeza), pandoc.Para(lineas(h[13])) },
                                pandoc.Attr("", { "hallazgo" })))
    end
  end
  if #bloques == 0 then error("la conciliación " .. caso .. " no da ningún hallazgo " .. clase) end
  return bloques
end

-- A table of plain texts; `negrita` picks the rows set in bold.
local function tabla_simple(encabezados, alineaciones, filas, negrita)
  local function celda(texto, fuerte)
    local inlines = lineas(texto)
    if fuerte then inlines = { pandoc.Strong(inlines) } end
    return { pandoc.Plain(inlines) }
  end
  local cabeza, cuerpo, anchos = {}, {}, {}
  for i, e in ipairs(encabezados) do
    cabeza[i] = celda(e)
    anchos[i] = 0
  end
  for _, f in ipairs(filas) do
    local fila = {}
    for i, c in ipairs(f) do fila[i] = celda(c, negrita and negrita(f)) end
    cuerpo[#cuerpo + 1] = fila
  end
  return pandoc.utils.from_simple_table(
    pandoc.SimpleTable({}, alineaciones, anchos, cabeza, cuerpo))
end

local function resumen(div)
  local libro = atributo(div, "libro")
  local filas = {}
  for _, t in ipairs(tabla("resumenes")) do
    if t[1] == libro then filas[#filas + 1] = { t[2], t[3], t[4], t[5], t[6] } end
  end
  if #filas == 0 then error("no hay resumen de " .. libro) end
  local derecha = pandoc.AlignRight
  return pandoc.Div({ tabla_simple({ "TIPO CP", "Documentos", "Base", "IGV", "Total" },
                                   { pandoc.AlignLeft, derecha, derecha, derecha, derecha }, filas,
                                   function(f) return f[1] == "TOTAL" end) },
                    pandoc.Attr("", { "resumen" }))
end

-- A row of an example workbook, one line per column of its header, in the sheet's order.
local function fila(div)
  local libro, numero = atributo(div, "libro"), atributo(div, "fila")
  local columnas, celdas = {}, {}
  for _, c in ipairs(tabla("filas", carpeta .. "/ejemplos")) do
    if c[1] == libro then
      if c[4] == "encabezado" then
        columnas[#columnas + 1] = c[3]
      elseif c[2] == numero then
        celdas[c[3]] = c
      end
    end
  end
  if #columnas == 0 then error("no hay libro de ejemplo " .. libro) end
  local nombres = { texto = "texto", ["número"] = "número", fecha = "fecha de Excel" }
  local filas = {}
  for _, columna in ipairs(columnas) do
    local c = celdas[columna]
    filas[#filas + 1] = { columna, c and nombres[c[4]] or "vacía", c and c[5] or "" }
  end
  return tabla_simple({ "Columna", "Celda", "Valor" },
                      { pandoc.AlignLeft, pandoc.AlignLeft, pandoc.AlignLeft }, filas)
end

local function linea(div)
  local libro, numero = atributo(div, "libro"), atributo(div, "linea")
  for _, l in ipairs(tabla("lineas")) do
    if l[1] == libro and l[2] == numero then
      return pandoc.CodeBlock(l[3], pandoc.Attr("", { "registro" }))
    end
  end
  error("no hay línea " .. numero .. " del registro de " .. libro)
end

local function fila_de(nombre, caso)
  for _, f in ipairs(tabla(nombre)) do
    if f[1] == caso then return f end
  end
  error("no hay " .. nombre .. " para " .. caso)
end

local function caja(div)
  local f = fila_de("cajas", atributo(div, "caso"))
  local titulo = div.attributes.titulo or f[2]
  local texto = (div.attributes.antes or "") .. f[3]
  return pandoc.Div({
    pandoc.Para({ pandoc.Strong({ pandoc.Str(titulo) }) }),
    pandoc.Para(lineas(texto)),
  }, pandoc.Attr("", { "caja" }))
end

local function comando(div)
  local f = fila_de("comandos", atributo(div, "caso"))
  return pandoc.CodeBlock("> " .. f[2] .. "\n" .. f[3], pandoc.Attr("", { "consola" }))
end

local function leer_meta(meta)
  salidas = pandoc.utils.stringify(meta.salidas or "")
  carpeta = pandoc.utils.stringify(meta.carpeta or "")
  if salidas == "" or carpeta == "" then error("faltan los metadatos salidas y carpeta") end
end

local function reemplazar(div)
  if div.classes:includes("observaciones") then return observaciones(div) end
  if div.classes:includes("resumen") then return resumen(div) end
  if div.classes:includes("hallazgos") then return hallazgos(div) end
  if div.classes:includes("caja") and div.attributes.caso then return caja(div) end
  if div.classes:includes("comando") then return comando(div) end
  if div.classes:includes("fila") then return fila(div) end
  if div.classes:includes("linea") then return linea(div) end
  return nil
end

local function captura(imagen)
  local archivo = io.open(carpeta .. "/" .. imagen.src, "r")
  if archivo then
    archivo:close()
    return nil
  end
  local nota = pandoc.List({ pandoc.Str("Imagen pendiente: " .. imagen.src .. " — ") })
  nota:extend(imagen.caption)
  return pandoc.Span(nota, pandoc.Attr("", { "captura-pendiente" }))
end

return {
  { Meta = leer_meta },
  { Div = reemplazar, Image = captura },
}
