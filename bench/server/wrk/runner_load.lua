-- wrk script of bench_server: one scenario of requests to runner-server.
--   wrk ... -s runner_load.lua URL -- SCENARIO USERS_FILE ACCOUNTS
-- SCENARIO: healthz, leaderboard, rank, record, writeback, mixed
-- USERS_FILE: lines "name token" of signed-in accounts (record and write-back)
-- ACCOUNTS: how many accounts were seeded ("bench0" .. "bench<ACCOUNTS-1>")

local scenario, accounts
local users = {}
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function init(args)
  scenario = args[1]
  for line in io.lines(args[2]) do
    local name, token = line:match("^(%S+) (%S+)$")
    if name then users[#users + 1] = { name = name, token = token } end
  end
  accounts = tonumber(args[3])
  -- Each wrk thread has its own Lua state: give each its own sequence.
  math.randomseed(tonumber(tostring({}):match("0x(%x+)") or "1", 16) % 2147483647)
end

local function post(path, body)
  return wrk.format("POST", "/" .. path, form, body)
end

local function anyUser()
  return users[math.random(#users)]
end

local builders = {}

function builders.healthz() return wrk.format("GET", "/healthz") end
function builders.leaderboard() return wrk.format("GET", "/userfetchdb.php") end
function builders.news() return wrk.format("GET", "/newsdb.php") end

function builders.rank()
  return post("userrankdb.php", "name=bench" .. math.random(0, accounts - 1))
end

function builders.record()
  local user = anyUser()
  return post("userlogdb.php", "name=" .. user.name .. "&token=" .. user.token)
end

-- The full write-back of the sign-in and hub order; the run's best distance and
-- points change, so the rank tree moves with every write.
function builders.writeback()
  local user = anyUser()
  local distance = math.random(0, 4000)
  local fields = {
    "name=" .. user.name, "distance=" .. distance, "score=" .. (distance * math.random(0, 4)),
    "jewel=" .. math.random(0, 500), "transfered=1",
    "adventure1=1", "adventure2=0", "adventure3=1", "adventure4=0",
    "character1=1", "character2=0", "character3=0", "powerup1=1", "powerup2=0",
    "challenge1=21111", "challenge2=11111", "challenge3=11111", "challenge4=11111",
    "challenge5=11111", "challenge6=11111", "challenge7=11111",
    "slowDownCounter=3", "rhinoCounter=2", "token=" .. user.token,
  }
  return post("usersupdatedb2.php", table.concat(fields, "&"))
end

-- A day's mix: the leaderboard panel (table and rank), record downloads at play
-- and at the shop, write-backs after runs, the news check.
function builders.mixed()
  local r = math.random(100)
  if r <= 25 then return builders.leaderboard()
  elseif r <= 50 then return builders.rank()
  elseif r <= 75 then return builders.record()
  elseif r <= 90 then return builders.writeback()
  else return builders.news() end
end

function request()
  return builders[scenario]()
end
