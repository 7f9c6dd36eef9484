-- wrk script of bench_server: one scenario of requests to runner-server.
--   wrk ... -s runner_load.lua URL -- SCENARIO USERS_FILE ACCOUNTS THREADS
-- SCENARIO: healthz, leaderboard, rank, record, writeback, jumpwrite, mixed
-- USERS_FILE: lines "name token" of signed-in accounts (record and write-back)
-- ACCOUNTS: how many accounts were seeded ("bench0" .. "bench<ACCOUNTS-1>")
-- THREADS: wrk's thread count (-t), to share the accounts out between threads

local scenario, accounts
local users = {}   -- every signed-in account
local mine = {}    -- the ones this wrk thread writes back (each belongs to one thread)
local nextMine = 0
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }

-- Runs once per wrk thread in the main Lua state: number the threads.
local threadCount = 0
function setup(thread)
  thread:set("threadIndex", threadCount)
  threadCount = threadCount + 1
end

function init(args)
  scenario = args[1]
  for line in io.lines(args[2]) do
    local name, token = line:match("^(%S+) (%S+)$")
    if name then users[#users + 1] = { name = name, token = token } end
  end
  accounts = tonumber(args[3])
  local total = tonumber(args[4])
  -- Each wrk thread has its own Lua state: give each its own sequence and its own
  -- accounts, so that one account's write-backs come from one player's runs.
  math.randomseed(threadIndex * 7919 + 17)
  for i = 1, #users do
    if (i - 1) % total == threadIndex then
      mine[#mine + 1] = { name = users[i].name, token = users[i].token,
                          distance = math.random(0, 3000), score = math.random(0, 60000) }
    end
  end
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

local function writeBack(user, distance, score)
  local fields = {
    "name=" .. user.name, "distance=" .. distance, "score=" .. score,
    "jewel=" .. math.random(0, 500), "transfered=1",
    "adventure1=1", "adventure2=0", "adventure3=1", "adventure4=0",
    "character1=1", "character2=0", "character3=0", "powerup1=1", "powerup2=0",
    "challenge1=21111", "challenge2=11111", "challenge3=11111", "challenge4=11111",
    "challenge5=11111", "challenge6=11111", "challenge7=11111",
    "slowDownCounter=3", "rhinoCounter=2", "token=" .. user.token,
  }
  return post("usersupdatedb2.php", table.concat(fields, "&"))
end

-- The write-back after a run: the points grow by the run's nuts and bonuses, the
-- best distance now and then improves. Every write moves the account in the rank
-- tree, mostly a short way.
function builders.writeback()
  nextMine = nextMine % #mine + 1
  local user = mine[nextMine]
  user.score = user.score + math.random(20, 400)
  if math.random(10) == 1 then user.distance = user.distance + math.random(4, 120) end
  return writeBack(user, user.distance, user.score)
end

-- The worst case for the rank tree: every write throws the account to a random
-- place of the leaderboard (no real run does this).
function builders.jumpwrite()
  local distance = math.random(0, 4000)
  return writeBack(anyUser(), distance, distance * math.random(0, 40))
end

-- A day's mix: the leaderboard panel (table and rank), record downloads at play
-- and at the shop, write-backs after runs, the news check.
function builders.mixed()
  local r = math.random(100)
  if r <= 25 then return builders.leaderboard()
  elseif r <= 50 then return builders.rank()
  elseif r <= 75 then return builders.record()
  elseif r <= 90 then
    if #mine > 0 then return builders.writeback() end
    return builders.record()
  else return builders.news() end
end

function request()
  return builders[scenario]()
end
