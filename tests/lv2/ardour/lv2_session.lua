-- The Ardour session steps of the LV2 check, run with ardour7-lua on the Dummy backend. Each
-- step reports what it did as tab-separated lines on standard output.
--   record FOLDER NAME SECONDS           a take of the backend's sine sweep on the track "Take",
--                                        saved as the snapshot "dry" (no plug-in yet)
--   insert FOLDER NAME URI INDEX=VALUE;...  the LV2 plug-in at the top of the track, its ports set
--                                        through Ardour's controls, saved as NAME
--   reopen FOLDER NAME                   loads NAME, reports the ports, saves it again
local step, folder, name = arg[1], arg[2], arg[3]
local kTrack = "Take"

local function report(...)
	print(table.concat({...}, "\t"))
	io.stdout:flush()
end

local function scorchwire(route)
	local processor = route:nth_plugin(0)
	assert(not processor:isnil(), "the track holds no plug-in")
	return processor
end

local function report_ports(processor)
	local plugin = processor:to_insert():plugin(0)
	report("plugin", plugin:unique_id(), tostring(processor:active()))
	for i = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_control(i) and plugin:parameter_is_input(i) then
			report("port", i, plugin:parameter_label(i), string.format("%.9g", ARDOUR.LuaAPI.get_processor_param(processor, i)))
		end
	end
end

local function save(snapshot)
	Session:save_state(snapshot, false, false, false, false, false)
	report("saved", snapshot)
end

-- Ardour frees what Lua still holds after the session has gone: collect first.
local function close()
	collectgarbage()
	collectgarbage()
	close_session()
	report("closed")
end

local function run()
	local route = Session:route_by_name(kTrack)
	if step == "record" then
		local track = route:to_track()
		track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
		Session:maybe_enable_record(false)
		Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
		ARDOUR.LuaAPI.usleep(math.floor(tonumber(arg[4]) * 1000000))
		Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
		ARDOUR.LuaAPI.usleep(500000)
		Session:disable_record(false, false)
		track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
		report("regions", track:playlist():region_list():size())
		save("dry")
	elseif step == "insert" then
		local processor = ARDOUR.LuaAPI.new_plugin(Session, arg[4], ARDOUR.PluginType.LV2, "")
		assert(not processor:isnil(), "Ardour could not instantiate " .. arg[4])
		assert(route:add_processor_by_index(processor, 0, nil, true) == 0, "the track refused the plug-in")
		for index, value in string.gmatch(arg[5], "(%d+)=([^;]+)") do
			assert(ARDOUR.LuaAPI.set_processor_param(processor, tonumber(index), tonumber(value)),
			       "Ardour refused port " .. index)
		end
		-- A few cycles, as a user's session runs before it is saved.
		ARDOUR.LuaAPI.usleep(200000)
		report_ports(processor)
		save(name)
	elseif step == "reopen" then
		report_ports(scorchwire(route))
		save(name)
	end
end

AudioEngine:set_backend("None (Dummy)", "", "")
if step == "record" then
	AudioEngine:set_device_name("Sine Sweep")
	assert(load_session(folder, name), "cannot load " .. folder)
	local routes = Session:new_audio_track(tonumber(arg[5]), tonumber(arg[5]), nil, 1, kTrack,
	                                       ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	assert(routes:size() == 1, "no track")
else
	assert(load_session(folder, step == "insert" and "dry" or name), "cannot load " .. folder)
end
run()
close()
