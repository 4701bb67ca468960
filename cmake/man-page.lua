-- Turns a Markdown page into a manual page (pandoc --to=man --standalone): the page's title
-- becomes the NAME section ("name - description", which whatis and apropos read), a Synopsis
-- section comes next, the text before the first heading becomes the DESCRIPTION, each heading a
-- section one level up and in capitals, a link to another page a reference to that manual page
-- and any other link its text; pictures are left out. A SEE ALSO section closes it.

local function text_of(meta)
  return meta and pandoc.utils.stringify(meta) or ''
end

local function page_reference(target)
  local name = target:match('^([%w-]+)%.md$') or target:match('/([%w-]+)%.md$')
  if name and name ~= 'README' and not target:match('^%a+:') then
    return name .. '(1)'
  end
end

local filter = {
  Link = function(link)
    local reference = page_reference(link.target:gsub('#.*$', ''))
    if reference and pandoc.utils.stringify(link.content):match('^[%w-]+$') then
      return pandoc.Str(reference)
    end
    return link.content
  end,
  Image = function()
    return {}
  end,
  Header = function(header)
    header.level = math.max(header.level - 1, 1)
    if header.level == 1 then
      header.content = pandoc.Str(pandoc.utils.stringify(header.content):upper())
    end
    return header
  end,
}

function Pandoc(document)
  local meta = document.meta
  local name = text_of(meta.title)
  local page = document.blocks
  if page[1] and page[1].t == 'Header' and page[1].level == 1 then
    page:remove(1)
  end
  page = pandoc.Pandoc(page, meta):walk(filter).blocks

  local whatis = pandoc.List({ pandoc.Str(name), pandoc.Space(), pandoc.Str('-'), pandoc.Space() })
  whatis:extend(pandoc.read(text_of(meta.description), 'gfm').blocks[1].content)
  local blocks = pandoc.List({ pandoc.Header(1, 'NAME'), pandoc.Para(whatis) })
  -- A synopsis comes first on a manual page, straight after the name.
  for i, block in ipairs(page) do
    if block.t == 'Header' and block.level == 1 and text_of(block.content) == 'SYNOPSIS' then
      local last = i
      while page[last + 1] and not (page[last + 1].t == 'Header' and page[last + 1].level == 1) do
        last = last + 1
      end
      for _ = i, last do
        blocks:insert(page:remove(i))
      end
      break
    end
  end
  if page[1] and page[1].t ~= 'Header' then
    blocks:insert(pandoc.Header(1, 'DESCRIPTION'))
  end
  blocks:extend(page)
  local see_also = text_of(meta['see-also'])
  if see_also ~= '' then
    blocks:insert(pandoc.Header(1, 'SEE ALSO'))
    blocks:insert(pandoc.Para(pandoc.read(see_also, 'gfm').blocks[1].content))
  end
  return pandoc.Pandoc(blocks, meta)
end
